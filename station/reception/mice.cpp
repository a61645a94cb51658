// Mic-E reports in their current form ("`" and "'"): latitude, message
// bits, N/S, the 100-degree longitude offset and E/W from the six
// destination characters; longitude, speed, course and symbol from the
// information field; the base-91 altitude in the comment. The older form
// (character 28) is Caprs in compressed.cpp.
#include <cmath>

#include "platform/text.h"
#include "station/reception/fields.h"
#include "station/station.h"

namespace {

// One destination character: its digit (-1 for a blank), whether its
// message bit is set, and whether that bit is a custom one.
struct DestChar {
  int digit = -1;
  bool bit = false;
  bool custom = false;
  bool valid = false;
};

DestChar ReadDest(char c, bool messageColumn) {
  DestChar d;
  if (c >= '0' && c <= '9') {
    d.digit = c - '0';
  } else if (c == 'L') {
  } else if (c >= 'P' && c <= 'Y') {
    d.digit = c - 'P';
    d.bit = true;
  } else if (c == 'Z') {
    d.bit = true;
  } else if (messageColumn && c >= 'A' && c <= 'J') {
    d.digit = c - 'A';
    d.bit = d.custom = true;
  } else if (messageColumn && c == 'K') {
    d.bit = d.custom = true;
  } else {
    return d;
  }
  d.valid = true;
  return d;
}

int Byte(char c) { return static_cast<unsigned char>(c) - 28; }

}  // namespace

std::string MicEMessage(std::string_view dest) {
  static const char* const kStandard[8] = {"Emergency", "Priority",   "Special",  "Committed",
                                           "Returning", "In Service", "En Route", "Off Duty"};
  int value = 0;
  bool standard = false, custom = false;
  for (int k = 0; k < 3 && k < static_cast<int>(dest.size()); ++k) {
    DestChar d = ReadDest(dest[static_cast<size_t>(k)], true);
    value = value * 2 + (d.bit ? 1 : 0);
    if (d.bit) (d.custom ? custom : standard) = true;
  }
  if (value == 0) return "Emergency";
  if (standard && custom) return "Unknown";
  if (custom) return "Custom-" + std::to_string(7 - value);
  return kStandard[value];
}

bool MicEDestination(std::string_view dest) {
  if (dest.size() < 6) return false;
  for (int k = 0; k < 6; ++k)
    if (!ReadDest(dest[static_cast<size_t>(k)], k < 3).valid) return false;
  return dest.size() == 6 || dest[6] == '-' || dest[6] == ',' || dest[6] == ':' || dest[6] == '>';
}

bool MicEPosition(std::string_view dest, std::string_view info, ReportPosition& out) {
  // info: type, d m h (longitude), SP DC SE (speed, course), symbol, table, comment
  if (!MicEDestination(dest) || info.size() < 8) return false;
  // A monitor that drops control characters loses a course byte of 28
  // (course units 0): the symbol then comes one place early.
  std::string mended;
  if ((info.size() < 9 || !SymbolTableChar(info[8])) && SymbolTableChar(info[7])) {
    mended.assign(info.substr(0, 6)).append(1, '\x1c').append(info.substr(6));
    info = mended;
  }
  if (info.size() < 9) return false;
  DestChar d[6];
  for (int k = 0; k < 6; ++k) d[k] = ReadDest(dest[static_cast<size_t>(k)], k < 3);
  std::string lat = "    .  ";
  for (int k = 0; k < 6; ++k)
    if (d[k].digit >= 0) lat[static_cast<size_t>(k < 4 ? k : k + 1)] = static_cast<char>('0' + d[k].digit);
  lat += d[3].bit ? 'N' : 'S';
  bool plus100 = d[4].bit;
  char ew = d[5].bit ? 'W' : 'E';

  for (int i = 1; i <= 6; ++i)
    if (Byte(info[static_cast<size_t>(i)]) < 0 || Byte(info[static_cast<size_t>(i)]) > 99) return false;
  int deg = Byte(info[1]) + (plus100 ? 100 : 0);
  if (deg >= 180 && deg <= 189) deg -= 80;
  else if (deg >= 190 && deg <= 199) deg -= 190;
  int min = Byte(info[2]);
  if (min >= 60) min -= 60;
  int hundredths = Byte(info[3]);
  if (deg > 179 || min > 59) return false;
  std::string lon = text::ZeroPad(deg, 3) + text::ZeroPad(min, 2) + "." + text::ZeroPad(hundredths, 2) + ew;

  // The ambiguity blanks of the latitude apply to the longitude too.
  std::string both = lat + "/" + lon;
  if (!CentreAmbiguity(both, 0, 9)) return false;
  for (int i : {0, 1, 2, 3, 5, 6})
    if (both[static_cast<size_t>(i)] < '0' || both[static_cast<size_t>(i)] > '9') return false;
  if ((both[0] - '0') * 10 + (both[1] - '0') > 90 || both[2] > '5') return false;

  int sp = Byte(info[4]), dc = Byte(info[5]), se = Byte(info[6]);
  int speed = sp * 10 + dc / 10;
  int course = (dc % 10) * 100 + se;
  if (speed >= 800) speed -= 800;
  if (course >= 400) course -= 400;
  if (course > 360) course = 0;
  char symbol = info[7], table = info[8];
  if (!SymbolTableChar(table) || symbol < '!' || symbol > '~') return false;

  out.lat = both.substr(0, 8);
  out.lon = both.substr(9, 9);
  out.table = table;
  out.symbol = symbol;
  out.length = 9;
  out.fields = text::ZeroPad(course, 3) + "/" + text::ZeroPad(std::min(speed, 999), 3);

  // Altitude: three base-91 characters and "}" at the front of the comment,
  // or behind the one type character some radios put there; metres above
  // 10 km below sea level.
  std::string_view comment = info.substr(9);
  std::string rest(comment);
  for (size_t at : {size_t{0}, size_t{1}}) {
    if (comment.size() < at + 4 || comment[at + 3] != '}') continue;
    bool ok = true;
    long metres = 0;
    for (size_t i = at; i < at + 3; ++i) {
      char c = comment[i];
      if (c < '!' || c > '{') ok = false;
      metres = metres * 91 + (static_cast<unsigned char>(c) - 33);
    }
    if (!ok) continue;
    metres -= 10000;
    long feet = std::lround(metres * 3.2808399);
    out.fields += "/A=" + (feet < 0 ? "-" + text::ZeroPad(-feet, 5) : text::ZeroPad(feet, 6));
    rest = std::string(comment.substr(0, at)) + std::string(comment.substr(at + 4));
    break;
  }
  out.comment = " " + MicEMessage(dest) + (rest.empty() ? "" : " " + rest);
  return true;
}
