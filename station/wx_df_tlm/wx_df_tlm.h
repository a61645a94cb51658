// Weather station and reports, DF bearings and fixes, telemetry.
#pragma once

#include <array>
#include <string>

struct Station;
namespace pf {
class SerialPort;
}

struct WxDfTlmState {
  // Weather display
  bool metricDisplay = false;   // show kilometres/KPH/Celsius (stored in the configuration)
  // DF display
  bool dfDisplay = false;       // DF plots drawn after every map redraw
  float lastDeviceRead = 0;     // seconds since midnight of the last weather/DF unit read

  // Weather instrument rain history (hundredths of an inch, counter readings)
  std::array<long, 6> rainMinute{};   // by the tens digit of the minutes
  std::array<long, 24> rainHour{};    // by the hour
  int rainSlot = 9;                   // current minute slot; 9 = restart marker
  int rainHourSlot = 0;               // current hour
  std::string previousReport;         // last instrument report text
  int nextWxSlot = -1;                // N: slot of the weather station shown last
  long badDeviceLines = 0;            // instrument / unit lines refused

  // DF
  float vehicleHeading = 0;           // true degrees of the own vehicle, 0 = not entered
  float beamHeadingTime = 0;          // s since midnight a temporary beam heading was entered, 0 none
  char coverageMode = 0;              // PLOTS coverage plot redrawn with the map: 'D', 'H', 'N'; 0 none
  float lastDfFix = 0;                // s since midnight of the previous DF-unit reading
};

// Weather fields
// One U-II reading (15 characters) as the report text from column 44
// in the positional weather form ("_ddd/sssg...tTTTrRRRpPPPh..b....." with
// dots for what the instrument does not know); empty when not a reading.
std::string DecodeUiiReading(Station& st, const std::string& line);
// The weather display text of a record (without the callsign).
std::string WeatherText(Station& st, const std::string& record);

// DF
// A typed bearing ("45", "90R", "45M") as three digits; "000" when none.
std::string ConvertBearing(Station& st, const std::string& text);
// The DF bearing questions on `record` (INPUTS DF for the own record, and the
// DF step of the object editor): a bearing with its quality and frequency, or
// 0 for an omni DFS report. `own` is the own station (temporary beam heading,
// own report due, weather reporting off). True when the fields were written.
bool EnterDfBearingField(Station& st, std::string& record, bool own);
// Asks for PHG (mode 1) or DFS (mode 0) digits and writes the field into `record`.
void EnterPhgField(Station& st, int mode, std::string& record);
// One reading of the DF unit on `port` into `record`; `elapsed` seconds since
// the previous one. False when there was no fix.
bool DfUnitFix(Station& st, std::string& record, float elapsed, pf::SerialPort* port);

// Weather: the temperature colour of a weather station's symbol; may change `colour`.
void WxStationColour(Station& st, const std::string& record, int& colour);

// DF: the DF plots drawn after a map redraw while the DF display is on.
void DrawDfPlots(Station& st);
// DF: one station's bearing line from its record, from the station's point
// (x, y) on the flat map; tilted here when the perspective view is on.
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
