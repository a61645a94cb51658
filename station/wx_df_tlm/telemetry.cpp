// Telemetry screen: not built yet.
#include "station/station.h"

void ShowTelemetry(Station&, bool) {}
