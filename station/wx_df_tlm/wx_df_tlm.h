// Weather station and reports, DF bearings and fixes, telemetry.
#pragma once

#include <string>

struct Station;

struct WxDfTlmState {
  float lastDeviceRead = 0;     // seconds since midnight of the last weather/DF unit read
};

// Device reads the station core calls (do nothing until built).
void ReadWxStation(Station& st);      // weather station on the auxiliary port
void ReadDfUnit(Station& st);         // serial DF unit on the auxiliary port
void DfSignalRead(Station& st);       // DF signal-strength read (DSR of the TNC port low)
void CancelBeamHeading(Station& st);  // hour change: a beam heading older than 3 hours

// Weather and telemetry reception calls.
// Weather-alarm test of a record in PosRecord columns; 12 when it raises the alarm.
int WeatherAlarmTest(Station& st, const std::string& record);
// Refreshes the weather display line of a station.
void WeatherLine(Station& st, int slot);
// Builds the TLM screen; `clear` when entered by command, not after a new beacon.
void ShowTelemetry(Station& st, bool clear);
