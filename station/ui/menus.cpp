// The one-key menu prompt on the last row and the menus reached from the keys.
#include "station/station.h"

std::string MenuPrompt(Station&, const std::string&) { return {}; }
void FileMenu(Station&) {}
void InputsMenu(Station&) {}
void OperationsMenu(Station&) {}
void WxMenu(Station&) {}
void ControlsMenu(Station&) {}
void XmtMenu(Station&) {}
