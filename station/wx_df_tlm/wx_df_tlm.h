// Weather station and reports, DF bearings and fixes, telemetry.
#pragma once

#include <string>

struct Station;

struct WxDfTlmState {
  // Weather display
  bool metricDisplay = false;   // show kilometres/KPH/Celsius (stored in the configuration)
  // DF display
  bool dfDisplay = false;       // DF plots drawn after every map redraw
  float lastDeviceRead = 0;     // seconds since midnight of the last weather/DF unit read
};

// Weather: the temperature colour of a weather station's symbol; may change `colour`.
void WxStationColour(Station& st, const std::string& record, int& colour);

// DF: the DF plots drawn after a map redraw while the DF display is on.
void DrawDfPlots(Station& st);
// DF: one station's bearing line from its record, at screen point (x, y).
void DrawDfBearing(Station& st, const std::string& record, double x, double y, int colour);
// DF: coverage plot of the DFS stations; which = 'D' all, 'H' heard, 'N' not heard.
void DfCoveragePlot(Station& st, char which);
// DF: the fading DF display (PLOTS F).
void FadingDfDisplay(Station& st);

// Device reads the station core calls (do nothing until built).
void ReadWxStation(Station& st);      // weather station on the auxiliary port
void ReadDfUnit(Station& st);         // serial DF unit on the auxiliary port
void DfSignalRead(Station& st);       // DF signal-strength read (DSR of the TNC port low)
void CancelBeamHeading(Station& st);  // hour change: a beam heading older than 3 hours
// Weather, DF and telemetry keys not built yet (they do nothing).
void NextWxStation(Station& st);     // N
void WxAlarmScreen(Station& st);     // WX A
void EnterWx(Station& st);           // WX E
void EnterDfBearing(Station& st);    // INPUTS D
void EnterHeading(Station& st);      // INPUTS H
void EnterPhg(Station& st);          // INPUTS P
void ShowTelemetry(Station& st, bool clear);  // Alt-T

// Weather reception calls (do nothing until built).
// Weather-alarm test of a record in PosRecord columns; 12 when it raises the alarm.
int WeatherAlarmTest(Station& st, const std::string& record);
// Refreshes the weather display line of a station.
void WeatherLine(Station& st, int slot);
