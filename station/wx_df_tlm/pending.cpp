// Weather station and DF unit reads: not built yet; these do nothing.
#include "station/station.h"

void ReadWxStation(Station&) {}
void ReadDfUnit(Station&) {}
void DfSignalRead(Station&) {}
void CancelBeamHeading(Station&) {}
int WeatherAlarmTest(Station&, const std::string&) { return 0; }
void WeatherLine(Station&, int) {}
void ShowTelemetry(Station&, bool) {}
