// Weather, DF and telemetry functions other subsystems call: they do nothing yet.
#include "station/station.h"

void NextWxStation(Station&) {}
void WxAlarmScreen(Station&) {}
void EnterWx(Station&) {}
void EnterDfBearing(Station&) {}
void EnterHeading(Station&) {}
void EnterPhg(Station&) {}
void ShowTelemetry(Station&, bool) {}
