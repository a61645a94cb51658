// Weather station and reports, DF bearings and fixes, telemetry.
#pragma once

struct Station;

struct WxDfTlmState {
  float lastDeviceRead = 0;     // seconds since midnight of the last weather/DF unit read
};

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
