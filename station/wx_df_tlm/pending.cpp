// Weather, DF and telemetry calls other subsystems make, empty until those
// features are built.
#include "station/station.h"

void WxStationColour(Station&, const std::string&, int&) {}
void DrawDfPlots(Station&) {}
void DrawDfBearing(Station&, const std::string&, double, double, int) {}
void DfCoveragePlot(Station&, char) {}
void FadingDfDisplay(Station&) {}

void NextWxStation(Station&) {}
void WxAlarmScreen(Station&) {}
void EnterWx(Station&) {}
void EnterDfBearing(Station&) {}
void EnterHeading(Station&) {}
void EnterPhg(Station&) {}
void ShowTelemetry(Station&, bool) {}
