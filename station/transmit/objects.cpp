// Objects, own-position entry and the station commands: not built yet.
#include "station/station.h"

void ClearGameCounters(Station&) {}
void PosCommands(Station&) {}
void MoveHooked(Station&) {}
void ToggleNetControl(Station&) {}
void AddObject(Station&) {}
void OwnPositionEntry(Station&) {}
void OwnPositionObject(Station&, char) {}
void MakeFadePoint(Station&, const std::string&) {}
void SendObjects(Station&) {}
