// One station on the map: its colour from the record, the SHOW JUST filter,
// dead reckoning, aircraft lifted above the tilted map, the symbol, course
// vector, call label, area objects and power-height-gain circles.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/screen.h"
#include "platform/text.h"
#include "station/maps/draw_util.h"
#include "station/maps/maps.h"
#include "station/station.h"

namespace {

// Symbol classes of the SHOW JUST filter: positions 1-27 mobiles, 28-43 weather.
const std::string kClasses = "'=>abvfjksABCDEFGHIJOPSUXY^$(*:<@QT_egptw{W";
// Positions count from 1 but find counts from 0, hence the + 1 in both tests: '^' is found at 26
// and is the last mobile, '$' at 27 is the first weather symbol. Inserting into kClasses shifts
// this border.
constexpr int kLastMobile = 27;

// A symbol missing from kClasses is neither mobile nor weather.
bool IsMobile(char c) {
  const size_t p = kClasses.find(c);
  return p != std::string::npos && static_cast<int>(p) + 1 <= kLastMobile;
}

bool IsWeather(char c) {
  const size_t p = kClasses.find(c);
  return p != std::string::npos && static_cast<int>(p) + 1 > kLastMobile;
}

// Hours since day `d`, hour `h`, minute `mi`.
double StampHours(std::string_view digits) {
  // Takes DDHHMM: 031530 gives 72 + 15 + 0.5 = 87.5. The month is not in the stamp, so
  // RecordAgeHours has to deal with its change.
  return text::Val(text::MidView(digits, 1, 2)) * 24 + text::Val(text::MidView(digits, 3, 2)) +
         text::Val(text::MidView(digits, 5, 2)) / 60;
}

// Whole degrees and "MM.mm" minutes read as the ordinary number reading
// does (the digits as one whole number over its power of ten), directly
// when the columns hold just digits and the point, else the ordinary way.
double DegreesValue(std::string_view whole, std::string_view minutes) {
  uint32_t d = 0, m = 0;
  bool plain = minutes.size() == 5 && minutes[2] == '.';
  for (char c : whole) {
    plain = plain && c >= '0' && c <= '9';
    // A character that is no digit wraps the unsigned sum, but plain is false by then and the sum
    // is not used.
    d = d * 10 + static_cast<uint32_t>(c - '0');
  }
  for (size_t i = 0; plain && i < minutes.size(); ++i) {
    if (i == 2) continue;
    plain = minutes[i] >= '0' && minutes[i] <= '9';
    m = m * 10 + static_cast<uint32_t>(minutes[i] - '0');
  }
  // With "49" and "03.50" the direct way has d = 49 and m = 350, which gives 49.0583 degrees.
  if (!plain || whole.empty()) return text::Val(whole) + text::Val(minutes) / 60;
  return static_cast<double>(d) + static_cast<double>(m) / 100 / 60;
}

// North and west are positive throughout, so S and E change the sign. A position of exactly 0, 0
// counts as none and returns false.
bool RecordLatLon(const std::string& r, double& lat, double& lon) {
  lat = DegreesValue(text::ColsView(r, 26, 27), text::ColsView(r, 28, 32));
  lon = DegreesValue(text::ColsView(r, 35, 37), text::ColsView(r, 38, 42));
  if (text::At(r, 33) == 'S') lat = -lat;
  if (text::At(r, 43) == 'E') lon = -lon;
  return !(lat == 0 && lon == 0);
}

// Course and speed from columns 45-51 "CCC/SSS" (zero when the field holds
// something else).
void CourseSpeed(const std::string& r, double& course, double& speed) {
  // Cleared first, so the early returns leave both at zero.
  course = speed = 0;
  if (text::At(r, 48) != '/') return;
  const std::string_view c = text::ColsView(r, 45, 47), sp = text::ColsView(r, 49, 51);
  if (!text::AllDigits(c) || !text::AllDigits(sp)) return;
  // Three digits each: their number is read directly.
  auto number = [](std::string_view d) {
    int v = 0;
    for (char ch : d) v = v * 10 + (ch - '0');
    return static_cast<double>(v);
  };
  course = number(c);
  speed = number(sp);
}

// The numbers of a record's position and course/speed columns (26-51),
// kept by their text: each report draws its station twice, faintly where
// it was and then where it is, and most reports repeat the last.
const MapState::DrawnPosition& PositionNumbers(MapState& m, const std::string& r) {
  const std::string_view cols = text::ColsView(r, 26, 51);
  static_assert(sizeof(MapState::DrawnPosition::text) == 26);
  // 32 zeroed bytes take the 26 columns, and a shorter field still hashes to a definite value.
  uint64_t words[4] = {0, 0, 0, 0};
  if (!cols.empty()) std::memcpy(words, cols.data(), cols.size());
  const uint64_t h = (words[0] * 0x9E3779B97F4A7C15ULL) ^ (words[1] * 0xC2B2AE3D27D4EB4FULL) ^
                     (words[2] * 0x165667B19E3779F9ULL) ^ words[3];
  // The hash only picks the slot; the text comparison below decides on a hit. Two positions
  // sharing a slot cost a new calculation, never a wrong place. The reference returned is good
  // until a later call refills that slot.
  MapState::DrawnPosition& d = m.drawnPositions[(h >> 40) % m.drawnPositions.size()];
  if (d.known && cols.size() == sizeof d.text && std::memcmp(d.text, cols.data(), sizeof d.text) == 0)
    return d;
  // A record that ends before column 51 leaves the slot marked unknown, so its numbers are worked
  // out afresh each time.
  d.known = cols.size() == sizeof d.text;
  if (d.known) std::memcpy(d.text, cols.data(), sizeof d.text);
  d.placed = RecordLatLon(r, d.lat, d.lon);
  CourseSpeed(r, d.course, d.speed);
  // The course line: longer the faster, drawn from the symbol's centre.
  d.headX = d.headY = 0;
  // Course runs clockwise from north and is turned into an angle from the x axis. Course 90 at
  // speed 30 gives ln(32) * 9, about 31 pixels to the right. Course 0 counts as none, so due north
  // draws only as 360.
  if (d.course != 0 && d.speed != 0) {
    const double len = std::log(d.speed + 2) * 9;
    const double a = (90 - d.course) / 57.3;
    d.headX = std::cos(a) * len;
    d.headY = std::sin(a) * len;
  }
  return d;
}

// The "PHGphgd" or "DFSshgd" field (from column 45 on), or 0.
int FindPhg(const std::string& r, bool& dfs) {
  // The first match wins. Columns count from 1, so col + 6 is the last of the seven characters and
  // must still lie in the record. dfs is set only on a match.
  for (int col = 45; col + 6 <= static_cast<int>(r.size()); ++col) {
    const std::string_view tag = text::MidView(r, col, 3);
    if ((tag == "PHG" || tag == "DFS") && text::AllDigits(text::Mid(r, col + 3, 4))) {
      dfs = tag == "DFS";
      return col;
    }
  }
  return 0;
}

}  // namespace

// Both stamps become hours on the PC's clock before they are subtracted. The result lies between 0
// and 48, so a stamp slightly in the future counts as new.
double RecordAgeHours(Station& s, const std::string& stamp) {
  const double now = StampHours(s.tables.ReceiptStamp);
  double then = StampHours(text::Mid(stamp, 2, 6));
  const char first = text::At(stamp, 1), last = text::At(stamp, 8);
  const bool utcStamp = first == 'Z' || last == 'z';
  const bool pcUtc = s.config.pcClockUtcFlag != 0;
  // With a PC on local time and a zone of -5, a stamp of 1700z becomes 12:00.
  if (pcUtc && !utcStamp && (first == '@' || first == '*' || last == '/')) then -= s.config.timeZone;
  if (!pcUtc && utcStamp) then += s.config.timeZone;
  double age = now - then;
  // 744 hours are 31 days: a stamp from the 31st seen on the 1st at the same hour gives -720 + 744
  // = 24.
  if (age < -59) age += 744;   // the month changed
  return std::clamp(age, 0.0, 48.0);
}

// Later tests overrule earlier ones, so their order is their priority. Phase 2, the faint drawing,
// skips them all.
int StationColour(Station& s, const std::string& r, int phase) {
  if (phase == 2) return 1;
  int k;
  if (text::ColsView(r, 53, 55) == "raw") {
    k = 7;
  } else {
    switch (text::At(r, 18)) {
      case '@': case '!': case 'z': k = 15; break;
      case '*': k = 13; break;
      case '[': case '/': k = 7; break;
      case '_': k = 8; break;
      case '+': k = 14; break;
      case '-': k = 8; break;
      default: k = 12; break;
    }
  }
  if (phase == 1 && s.config.dxClusterFlag != 0) k = 12;
  const char sym = text::At(r, 44);
  if (sym == '_' || sym == 'W') {
    k = 9;
    WxStationColour(s, r, k);
  }
  if (text::MidView(r, 45, 6) == "WIDE-R" || text::MidView(r, 53, 6) == "WIDE-R") k = 10;
  if (text::MidView(r, 45, 4) == "CZAR" || text::MidView(r, 53, 4) == "CZAR") k = 12;
  // Gray does more than fade: DrwUnit prints no label for colour 8, and the "DoL" filter hides it.
  if (s.maps.fadeToGray != 0 && RecordAgeHours(s, text::Cols(r, 10, 17)) > 2) k = 8;
  return k;
}

// One matching rule is enough, and with none the station is hidden. "DoL" looks at k, so
// StationColour has to run first.
bool StationVisible(Station& s, const std::string& r, int mark, const std::string& filter, int k) {
  const MapState& m = s.maps;
  const char sym = text::At(r, 44);
  if (m.filterActive == -1 || mark == -1) return true;
  if (!s.ui.lastCommand.empty() && s.ui.lastCommand[0] == '*') return true;
  if (filter == "DoW" && IsWeather(sym)) return true;
  if (filter == "DoM" && IsMobile(sym)) return true;
  if (filter.size() == 1 && filter[0] == sym) return true;
  if (filter == "DoL" && k != 8) return true;
  return false;
}

void PhgCircle(Station& s, const std::string& r, double x, double y, int k, int level) {
  MapState& m = s.maps;
  bool dfs = false;
  const int col = FindPhg(r, dfs);
  if (col == 0) return;
  const int p = text::At(r, col + 3) - '0', h = text::At(r, col + 4) - '0';
  const int g = text::At(r, col + 5) - '0', d = text::At(r, col + 6) - '0';
  // PHG5130 gives P = 25, H = 20, G = 2.0 and D = 0, and from these a range of about 7.9.
  double P = static_cast<double>(p) * p;
  // Keeps digit 0 from giving a circle of no size.
  if (P < 1) P = 0.8;
  // For DFS in plot mode 2 a higher digit shrinks the circle: 5 gives 0.4. Digit 0 stays at 10,
  // which also avoids dividing by zero.
  if (dfs) P = (m.plotMode == 2 && p > 0) ? 10.0 / (p * p) : 10;
  const double H = 10 * std::pow(2.0, h);
  const double G = std::pow(10.0, g / 10.0);
  const double D = std::min(360, d * 45);
  const double range = std::sqrt(std::sqrt(P * G / 20) * 2 * H);
  s.core.traceLabel = "HGDR=" + text::Str(H) + text::Str(G) + text::Str(D) + text::Str(range);
  const double radius = range * MapScale(m) / 51;
  if (radius > 4000) return;   // far bigger than the screen
  // Moves the centre a third of the radius towards D: digit 2 is 90 degrees, to the right. 8 and 9
  // both give 360, straight up, while 0 leaves the circle centred.
  if (D != 0) {
    const double a = D / 57.296;
    x += std::sin(a) * radius / 3;
    y -= std::cos(a) * radius / 3 * m.v;
  }
  pf::Screen& sc = s.pf.screen;
  const int ix = NearestPixel(x), iy = NearestPixel(y);
  const int ir = NearestPixel(radius);
  if (m.plotMode == 2) {
    static const std::string kLevels = " 8  1  9  7  3 11  5 13  4 12";
    const int s2 = dfs ? p : level;
    // Each entry takes three characters, the last two of them read with the start at 3 * s2 + 1:
    // level 2 reads " 9" from character 7.
    const int colour = text::ValInt(text::Mid(kLevels, 3 * s2 + 1, 2));
    sc.Circle(ix, iy, ir, colour);
    // The fill starts at the centre, so a circle centred off the picture gets its outline only.
    if (ix >= 0 && ix < 640 && iy >= 0 && iy < sc.Height()) sc.Paint(ix, iy, colour, colour);
    return;
  }
  if (m.plotMode == 3 && dfs) return;
  sc.Circle(ix, iy, ir, k);
}

// The steps share x and y: dead reckoning, tilt and altitude each move the point, and the symbol,
// vector, label and circle then use where it ended up. The record is only read. The page scope
// covers every return.
void DrwUnit(Station& s, int replayFlag, std::string& record, int& mark, const std::string& filter,
             int level, int phase) {
  MapState& m = s.maps;
  pf::Screen& sc = s.pf.screen;
  const std::string& r = record;
  const char sym = text::At(r, 44);
  s.core.traceLabel.assign("In DrwUnit. Sym=").append(1, sym);
  MapPageScope page(s);
  if (!page.drawable) return;
  MapGeometry(s);
  int k = StationColour(s, r, phase);
  const MapState::DrawnPosition& numbers = PositionNumbers(m, r);
  if (!numbers.placed) return;
  const double lat = numbers.lat, lon = numbers.lon;
  if (!StationVisible(s, r, mark, filter, k)) return;

  if (replayFlag != 0) {
    k = 11;
    // Wipes the course vector left by the previous drawing, so it must come before lastX to vecY
    // are set again.
    if (m.haveVec) sc.Line(m.lastX, m.lastY, m.vecX, m.vecY, 0);
  }
  double x = ProjectX(m, lon), y = ProjectY(m, lat);
  const double course = numbers.course, speed = numbers.speed;
  const double headX = numbers.headX, headY = numbers.headY;
  int width = 0;
  int colourParam = k;
  // Usually passed on as they are; for 'l' these two carry the second corner's y and x to
  // DrawSymbol instead.
  double symCourse = course, symSpeed = speed;

  // Here the course and speed columns hold something else: a leading digit and a two-digit offset
  // each. 120/310 gives T = 1, C = 3, offsets of 400/1500 and 100/1500 degrees, and colourParam
  // 31.
  if (sym == 'l') {
    const int T = static_cast<int>(course) / 100, yy = static_cast<int>(course) % 100;
    const int C = static_cast<int>(speed) / 100, xx = static_cast<int>(speed) % 100;
    const double lat2 = lat + yy * yy / 1500.0;
    const double lon2 = T == 6 ? lon - xx * xx / 1500.0 : lon + xx * xx / 1500.0;
    double x2 = ProjectX(m, lon2), y2 = ProjectY(m, lat2);
    // The second corner is tilted here, because the step further down tilts only x and y.
    PerspectiveMap(m, x2, y2);
    symCourse = y2;
    symSpeed = x2;
    colourParam = T + 10 * C;
    // Three digits after a brace set the width, scaled with the range: "{010" at range 32 gives 56
    // pixels.
    const int brace = text::Find(r, "{", 53);
    if (brace > 0 && text::AllDigits(text::Mid(r, brace + 1, 3)))
      width = static_cast<int>(text::Val(text::Mid(r, brace + 1, 3)) / m.range * 182);
  } else if (sym != '_' && sym != 'W' && sym != '?' && m.deadReckoning != 0 && course != 0 &&
             speed != 0) {
    // Distance since the stamp in columns 18 to 25, at most 512. Speed 60 for half an hour is 30
    // miles, or 0.5 degrees of latitude going north. Longitude is divided by cosLat, as its
    // degrees narrow away from the equator, and subtracted because west is positive.
    const double dist = std::min(512.0, speed * RecordAgeHours(s, text::Cols(r, 18, 25)));
    const double a = course / 57.296;
    const double drLat = lat + dist * std::cos(a) / 60;
    const double drLon = lon - dist * std::sin(a) / 60 / m.cosLat;
    const double nx = ProjectX(m, drLon), ny = ProjectY(m, drLat);
    // These points are not tilted yet, so they would not fit the perspective map.
    if (!m.perspective) {
      sc.Circle(NearestPixel(x), NearestPixel(y), 3, 15);
      MapLine(sc, x, y, nx, ny, 7);
    }
    x = nx;
    y = ny;
    if (k != 6 && k != 8) k = 11;
    colourParam = k;
  }

  const double groundX = x, groundY = y;  // before the tilt (DF bearing lines tilt their own ends)
  if (m.perspective) {
    PerspectiveTransform(m, x, y);
    const int alt = text::Find(r, "/A=", 45);
    // The six characters after "/A=" end at alt + 8 and must all be there.
    if (alt > 0 && alt + 8 <= static_cast<int>(r.size())) {
      const double feet = text::Val(text::Mid(r, alt + 3, 6));
      const double height =
          std::max(0.0, feet - s.config.groundLevel) / (10000.0 * m.range) * 292 * m.v * 2;
      const double top = 292 * m.v - height;
      MapLine(sc, x, y, x, top, 7);
      sc.Circle(NearestPixel(x), NearestPixel(y), 3, 15);
      y = top;
    } else if (y < 238 * m.v) {
      // Without an altitude, a station this high on the tilted picture is left out, and the last
      // drawn point stays remembered.
      return;
    }
  }

  if (m.plotMode != 2) {
    const bool near = std::fabs(x) < 8000 && std::fabs(y) < 8000 &&
                      (sym != 'l' || (std::fabs(symCourse) < 8000 && std::fabs(symSpeed) < 8000));
    // Leaves before lastX and lastY change. NaN fails these comparisons too and ends here.
    if (!near) return;
    DrawSymbol(s, sym, symCourse, symSpeed, x, y, colourParam, width);
    if (sym != 'l') DrawOverlay(s, text::At(r, 34), x, y);   // table column: an overlay character
  }
  m.lastX = NearestPixel(x);
  m.lastY = NearestPixel(y);
  m.haveVec = false;

  if (m.features.headings != 0 && speed != 0 && course != 0 && sym != ' ' && sym != 'l') {
    // headY points up while screen rows count down, hence the minus.
    const double ex = x + headX / m.cosLat, ey = y - headY * m.v;
    MapLine(sc, x, y, ex, ey, 15);
    m.vecX = NearestPixel(ex);
    m.vecY = NearestPixel(ey);
    m.haveVec = true;
  }

  if (sym == '\\') DrawDfBearing(s, r, groundX, groundY, k);

  if (m.features.calls != 0 && k != 6 && k != 8) {
    std::string_view label = text::MidView(r, 1, 9);
    double lx = x;
    bool show = true;
    if (sym == 'm') {
      const int open = text::Find(r, "{", 52);
      const int close = open > 0 ? text::Find(r, "}", open + 1) : 0;
      // Here the label is the text between the braces; without a closing brace it is empty and
      // nothing is printed.
      label = close > 0 ? text::MidView(r, open + 1, close - open - 1) : std::string_view();
      lx -= 16;
      if (m.range > 32) show = false;
    }
    // These labels disappear when the range is small, unlike those of 'm', which disappear above
    // 32.
    if ((sym == 'q' && m.range < 128) || (sym == '?' && m.range < 8) ||
        ((sym == 'i' || sym == 'c') && m.range < 512) || sym == ' ')
      show = false;
    if (!s.ui.lastCommand.empty() && s.ui.lastCommand[0] == 'J' &&
        RecordAgeHours(s, text::Cols(r, 10, 17)) > 2)
      show = false;
    if (!s.ui.lastCommand.empty() && s.ui.lastCommand[0] == '*' && mark != -1) show = false;
    const int ch = m.cellH;
    // These limits keep labels off the last text row.
    if (show && ch < y && y < ch * (TextRows(s) - 1) && lx > 8 && lx < 616) {
      const int row = NearestPixel((y + 1) / ch);
      // At lx = 320 the label starts in column 43, pixel 336, and has room for 35 characters.
      // Close to the right edge column 80 gives a room of -2, which max turns into an empty label.
      const int col = NearestPixel(lx / 8 + 3);
      const int room = (616 - (col - 1) * 8) / 8;
      label = text::MidView(text::RTrimView(label), 1, std::max(0, room));
      if (!label.empty()) {
        sc.SetTextColour(k, 0);
        PrintRow(s, row, col, label);
        // PrintRow uses the current colours, so the map's usual ones are put back for the next
        // text.
        sc.SetTextColour(m.features.tint ? 8 : 15, m.features.tint ? 15 : 0);
      }
    }
  }

  if (m.plotMode != 0) PhgCircle(s, r, x, y, k, level);
  s.core.traceLabel = "Finished DrwUnit";
}
