// Transmit timing: not built yet; these do nothing so the main loop and the
// SETUP menus can already call them at their places.
#include "station/station.h"

void TransmitTick(Station&) {}
void NetCycle(Station&) {}
void ChannelLoadMeter(Station&) {}
void MeteorDuties(Station&) {}
void ClearGameCounters(Station&) {}
void PosCommands(Station&) {}
void MoveHooked(Station&) {}
void ToggleNetControl(Station&) {}
void AddObject(Station&) {}
void OwnPositionEntry(Station&) {}
void OwnPositionObject(Station&, char) {}
void MakeFadePoint(Station&, const std::string&) {}
void EnterBeaconText(Station&) {}
void UnprotoViaPrompt(Station&) {}
void DigipathSelect(Station&) {}
void QueryCommand(Station&) {}
void ManualTransmit(Station&, char) {}
void SendCw(Station&, const std::string&) {}
void PathCheck(Station&) {}
void SendPendingQuery(Station&) {}
