// Transmit functions other subsystems call before transmission is built: they do nothing yet.
#include "station/station.h"
#include "station/transmit/transmit.h"

void TransmitFlagsLine(Station&) {}
