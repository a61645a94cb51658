// The key dispatcher: one key per main-loop pass, one- and two-character
// keys, list paging and the tail run after every key.
#include "station/station.h"

void DispatchKey(Station&) {}
void RunKey(Station&, const std::string&) {}
bool IsLsScreen(const Station& s) { return s.ui.screenName.rfind("LS", 0) == 0; }
void ToggleTextRows(Station&) {}
void DosShell(Station&) {}
