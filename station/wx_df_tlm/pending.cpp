// Weather station and DF unit reads: not built yet; these do nothing.
#include "station/reception/reception.h"
#include "station/station.h"

// The empty bodies return at once, so a caller carries on with no port read, nothing drawn and the
// station state unchanged.
void ReadWxStation(Station&) {}
void ReadDfUnit(Station&) {}
void DfSignalRead(Station&) {}
void CancelBeamHeading(Station&) {}

// The int passed by reference keeps the value its caller gave it.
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
// Gives 0 whatever the text.
int WeatherAlarmTest(Station&, const std::string&) { return 0; }
void WeatherLine(Station&, int) {}
void RemoteWeather(Station&, const std::string&, int, std::string&) {}
