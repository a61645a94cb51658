// Weather station and DF unit reads: not built yet; these do nothing.
#include "station/station.h"

void ReadWxStation(Station&) {}
void ReadDfUnit(Station&) {}
void DfSignalRead(Station&) {}
void CancelBeamHeading(Station&) {}
void NextWxStation(Station&) {}
void WxAlarmScreen(Station&) {}
void EnterWx(Station&) {}
void EnterDfBearing(Station&) {}
void EnterHeading(Station&) {}
void EnterPhg(Station&) {}
void ShowTelemetry(Station&, bool) {}
