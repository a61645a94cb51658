// The position fields of today's report layouts: the uncompressed
// latitude/table/longitude/symbol block (with position ambiguity read as the
// centre of its box), the base-91 compressed block with its course/speed,
// radio-range and altitude forms, and the "h" (HHMMSS) time stamp. Each gives
// the stored record's fields; the layouts themselves are in layouts.cpp.
#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "station/reception/fields.h"
#include "station/station.h"

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// The digit offsets of a DDMM.mm (latitude, first = 0) or DDDMM.mm
// (longitude, first = 1) field, last digit first: hundredths, tenths,
// minutes units, minutes tens.
constexpr int kAmbiguousDigits[4] = {6, 5, 3, 2};
// The centre of the box each level of ambiguity leaves: the hidden digits.
constexpr const char* kBoxCentre[5] = {"", "5", "50", "500", "3000"};

// The number of blanked digits (0 to 4), or -1 when the blanks are not the
// trailing digits of the field.
int AmbiguityLevel(std::string_view field, int first) {
  int level = 0;
  while (level < 4 && field[static_cast<size_t>(first + kAmbiguousDigits[level])] == ' ') ++level;
  for (int k = level; k < 4; ++k)
    if (field[static_cast<size_t>(first + kAmbiguousDigits[k])] == ' ') return -1;
  return level;
}

void FillBox(std::string& s, size_t at, int first, int level) {
  const char* centre = kBoxCentre[level];
  // The centre digits are written from the highest hidden digit down.
  for (int k = level - 1, i = 0; k >= 0; --k, ++i)
    s[at + static_cast<size_t>(first + kAmbiguousDigits[k])] = centre[i];
}

bool AllDigitsAt(std::string_view s, std::initializer_list<int> at) {
  for (int i : at)
    if (!Digit(s[static_cast<size_t>(i)])) return false;
  return true;
}

int B91(char c) { return static_cast<unsigned char>(c) - 33; }
bool B91Char(char c) { return c >= '!' && c <= '{'; }   // the 91 digits 0 to 90

}  // namespace

bool SymbolTableChar(char c) {
  return c == '/' || c == '\\' || (c >= 'A' && c <= 'Z') || Digit(c);
}

bool CentreAmbiguity(std::string& s, size_t latAt, size_t lonAt) {
  if (s.size() < lonAt + 9 || s.size() < latAt + 8) return false;
  std::string_view v(s);
  int latLevel = AmbiguityLevel(v.substr(latAt, 8), 0);
  int lonLevel = AmbiguityLevel(v.substr(lonAt, 9), 1);
  if (latLevel < 0 || lonLevel < 0) return false;
  // The longitude is as ambiguous as the latitude, whatever digits it shows.
  FillBox(s, latAt, 0, latLevel);
  FillBox(s, lonAt, 1, std::max(latLevel, lonLevel));
  return true;
}

bool UncompressedPosition(std::string_view body, ReportPosition& out) {
  // DDMM.mmH T DDDMM.mmH S
  if (body.size() < 19) return false;
  std::string f(body.substr(0, 19));
  if (f[4] != '.' || f[14] != '.') return false;
  if (!CentreAmbiguity(f, 0, 9)) return false;
  if (!AllDigitsAt(f, {0, 1, 2, 3, 5, 6, 9, 10, 11, 12, 13, 15, 16})) return false;
  char ns = static_cast<char>(std::toupper(static_cast<unsigned char>(f[7])));
  char ew = static_cast<char>(std::toupper(static_cast<unsigned char>(f[17])));
  if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W')) return false;
  int latDeg = (f[0] - '0') * 10 + (f[1] - '0');
  int lonDeg = (f[9] - '0') * 100 + (f[10] - '0') * 10 + (f[11] - '0');
  if (latDeg > 90 || lonDeg > 180 || f[2] > '5' || f[12] > '5') return false;
  auto noMinutes = [&](int at) { return f.compare(static_cast<size_t>(at), 5, "00.00") == 0; };
  if ((latDeg == 90 && !noMinutes(2)) || (lonDeg == 180 && !noMinutes(12))) return false;
  char table = f[8], symbol = f[18];
  if (!SymbolTableChar(table) || symbol < '!' || symbol > '~') return false;
  out.lat = text::Cols(f, 1, 7) + ns;
  out.lon = text::Cols(f, 10, 17) + ew;
  out.table = table;
  out.symbol = symbol;
  out.fields.clear();
  out.length = 19;
  return true;
}

bool CompressedPosition(std::string_view body, ReportPosition& out) {
  // T YYYY XXXX S cs t: table, latitude, longitude, symbol, course/speed
  // or range or altitude, compression type.
  if (body.size() < 13) return false;
  // The table, or an overlay: A-Z, or a-j for the digits 0-9.
  char table = body[0];
  if (table >= 'a' && table <= 'j') table = static_cast<char>('0' + (table - 'a'));
  else if (table != '/' && table != '\\' && !(table >= 'A' && table <= 'Z')) return false;
  for (int i = 1; i <= 8; ++i)
    if (!B91Char(body[static_cast<size_t>(i)])) return false;
  char symbol = body[9];
  if (symbol < '!' || symbol > '~') return false;
  double y = 0, x = 0;
  for (int i = 1; i <= 4; ++i) y = y * 91 + B91(body[static_cast<size_t>(i)]);
  for (int i = 5; i <= 8; ++i) x = x * 91 + B91(body[static_cast<size_t>(i)]);
  double lat = 90 - y / 380926.0;
  double lon = -180 + x / 190463.0;   // east positive
  if (std::fabs(lat) > 90 || std::fabs(lon) > 180) return false;
  LatLonText p = EncodeLatLon(lat, -lon);
  out.lat = p.lat;
  out.lon = p.lon;
  out.table = table;
  out.symbol = symbol;
  out.fields.clear();
  out.length = 13;
  char c = body[10], s = body[11], t = body[12];
  if (c == ' ' || !B91Char(c) || !B91Char(s)) return true;
  int type = B91(t);
  if (type >= 0 && ((type >> 3) & 3) == 2) {
    // The cs bytes hold the altitude of a GGA fix: 1.002 to the power cs, feet.
    double feet = std::floor(std::pow(1.002, B91(c) * 91 + B91(s)));
    if (feet < 999999) out.fields = "/A=" + text::ZeroPad(static_cast<long>(feet), 6);
  } else if (c == '{') {
    // Radio range, miles.
    long miles = std::lround(2 * std::pow(1.08, B91(s)));
    out.fields = "RNG" + text::ZeroPad(std::min(miles, 9999L), 4);
  } else if (B91(c) <= 89) {
    int course = B91(c) * 4;
    if (course == 0) course = 360;
    long knots = std::lround(std::pow(1.08, B91(s)) - 1);
    out.fields = text::ZeroPad(course, 3) + "/" + text::ZeroPad(std::min(knots, 999L), 3);
  }
  return true;
}

bool ReportPositionAt(std::string_view body, ReportPosition& out) {
  if (body.empty()) return false;
  if (Digit(body[0]) || body[0] == ' ') return UncompressedPosition(body, out);
  return CompressedPosition(body, out);
}

std::string StampFromReport(std::string_view stamp, const UtcNow& receipt) {
  // DDHHMMz, DDHHMM/ and HHMMSSh (the day put in front); anything else is no
  // stamp.
  if (stamp.size() < 7) return "******/";
  for (int i = 0; i < 6; ++i)
    if (!Digit(stamp[static_cast<size_t>(i)])) return "******/";
  char zone = stamp[6];
  if (zone == 'z' || zone == '/') return std::string(stamp.substr(0, 7));
  if (zone != 'h') return "******/";
  constexpr int kSkew = 60;   // minutes a sender's clock may run ahead of ours
  const int minutes = text::ValInt(stamp.substr(0, 2)) * 60 + text::ValInt(stamp.substr(2, 2));
  const int ahead = minutes - receipt.minutes;
  int day = receipt.day;
  if (ahead > kSkew) day = receipt.dayBefore;
  else if (ahead < kSkew - 1440) day = receipt.dayAfter;
  return text::ZeroPad(day, 2) + std::string(stamp.substr(0, 4)) + "z";
}
