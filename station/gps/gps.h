// NMEA GPS input, port sharing and street-map output.
#pragma once

struct GpsState {
  int offGps = 0;                 // auxiliary devices switched off (-1 on)
  bool timeSyncWaiting = false;   // the PC clock waits for the next GPS time
  bool nmeaLogOn = false;   // raw NMEA lines are being logged to LOGS (closed by a backup save)
};

struct Station;
// F8: makes the next GPS read, HSP switch and street-map output due now (not built yet).
void MakeDevicesDue(Station& st);
