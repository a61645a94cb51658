// Weather station and reports, DF bearings and fixes, telemetry.
#pragma once

struct WxDfTlmState {
};

struct Station;
// Weather, DF and telemetry keys not built yet (they do nothing).
void NextWxStation(Station& st);     // N
void WxAlarmScreen(Station& st);     // WX A
void EnterWx(Station& st);           // WX E
void EnterDfBearing(Station& st);    // INPUTS D
void EnterHeading(Station& st);      // INPUTS H
void EnterPhg(Station& st);          // INPUTS P
void ShowTelemetry(Station& st, bool clear);  // Alt-T
