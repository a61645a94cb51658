// Transmit timing: not built yet; these do nothing so the main loop and the
// SETUP menus can already call them at their places.
#include "station/station.h"

void TransmitTick(Station&) {}
void NetCycle(Station&) {}
void ChannelLoadMeter(Station&) {}
void MeteorDuties(Station&) {}
void PathCheck(Station&) {}
void ClearGameCounters(Station&) {}
void TransmitFlagsLine(Station&) {}
void SendCw(Station&, const std::string&) {}
