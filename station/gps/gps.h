// NMEA GPS input, port sharing and street-map output.
#pragma once

struct GpsState {
};
