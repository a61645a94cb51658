// Transmit functions other subsystems call before transmission is built: they do nothing yet.
#include "station/station.h"
#include "station/transmit/transmit.h"

void TransmitFlagsLine(Station&) {}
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
void SendPing(Station&) {}
void QueryCommand(Station&) {}
void ToggleQrt(Station&) {}
void SetBand(Station&, char) {}
void ManualTransmit(Station&, char) {}
void SendCw(Station&, const std::string&) {}
void PathCheck(Station&) {}
void SendPendingQuery(Station&) {}
