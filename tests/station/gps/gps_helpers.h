// NMEA sentences for the GPS tests, with their checksums.
#pragma once

#include <cstdio>
#include <string>

// "$" + body + "*hh" with the checksum of body.
inline std::string Nmea(const std::string& body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", sum);
  return "$" + body + "*" + hex;
}
