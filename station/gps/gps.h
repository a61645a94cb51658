// NMEA GPS input, port sharing and street-map output.
#pragma once

struct GpsState {
  bool nmeaLogOn = false;   // raw NMEA lines are being logged to LOGS (closed by a backup save)
};
