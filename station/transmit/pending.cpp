// Transmit timing: not built yet; these do nothing so the main loop and the
// SETUP menus can already call them at their places.
#include "station/station.h"

void TransmitTick(Station&) {}
void NetCycle(Station&) {}
void ChannelLoadMeter(Station&) {}
void MeteorDuties(Station&) {}
void EnterBeaconText(Station&) {}
void UnprotoViaPrompt(Station&) {}
void DigipathSelect(Station&) {}
void QueryCommand(Station&) {}
void ManualTransmit(Station&, char) {}
void SendCw(Station&, const std::string&) {}
void PathCheck(Station&) {}
void SendPendingQuery(Station&) {}

bool TransmitAllowed(Station& st, bool manual) {
  if (st.tx.qrtFlag != 0 || TncPort(st) == nullptr) return false;
  return manual || st.tx.txEnabled != 0;
}
