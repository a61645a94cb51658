// The PLOTS overlays (range rings with bearing and range, the Maidenhead
// grid, the CAP search grid over the sectional charts, the PHG and DF
// plots) and the SHOW JUST filter.
#include <algorithm>
#include <cmath>

#include "platform/screen.h"
#include "platform/text.h"
#include "station/core/core.h"
#include "station/maps/draw_util.h"
#include "station/maps/maps.h"
#include "station/station.h"
#include "station/ui/ui.h"

namespace {

// Degrees in one radian: divide degrees by it before a trigonometric call, multiply a result by it
// to get degrees back.
constexpr double kRad = 57.29583;
// Sixteen-bit line patterns for MapLine: eight set bits then eight clear here, every fourth bit
// set in kDotted; 0xFFFF gives the solid line.
constexpr uint16_t kDashed = 0x00FF;
constexpr uint16_t kDotted = 0x1111;

// Screen position of a latitude/longitude, with the perspective tilt.
void Screen(const MapState& m, double lat, double lon, double& x, double& y) {
  x = ProjectX(m, lon);
  y = ProjectY(m, lat);
  PerspectiveMap(m, x, y);
}

// The visible span of the map, degrees.
void VisibleSpan(const MapState& m, double& latN, double& latS, double& lonW, double& lonE) {
  // Inverts ProjectX and ProjectY at the screen edges, without the perspective tilt. With range
  // 64, v 1 and y0 175 the scale is 156.25 pixels per degree, so latN lies 1.12 degrees above the
  // centre. West is positive, so lonW is the larger longitude. y0, v and cosLat must be current.
  const double perLat = MapScale(m) * m.v, perLon = MapScale(m) * LonFactor(m);
  latN = m.centre.lat + m.y0 / perLat;
  latS = m.centre.lat - (350 * m.v - m.y0) / perLat;
  lonW = m.centre.lon + 320 / perLon;
  lonE = m.centre.lon - 320 / perLon;
}

}  // namespace

void PlotsMenu(Station& s) {
  MapState& m = s.maps;
  const std::string a =
      MenuPrompt(s, "PLOTS:  CAP, DF, FadeDF, GridSq, Heard, NotHrd, PwrHtGn, RngRngs");
  if (a.empty()) return;
  switch (a[0]) {
    case 'C': CapGrid(s); break;
    case 'D': DfCoveragePlot(s, 'D'); break;
    case 'F': FadingDfDisplay(s); break;
    case 'G': GridSquares(s); break;
    case 'H': DfCoveragePlot(s, 'H'); break;
    case 'N': DfCoveragePlot(s, 'N'); break;
    case 'P':
      // Both fields are set before the redraw, which reads them: -1 selects the PHG circles, and
      // suppress 1 keeps the picture already on screen beneath them.
      m.plotMode = -1;
      m.suppress = 1;
      RedrawMap(s);
      break;
    case 'R': RangeRings(s); break;
    default: break;
  }
}

void RangeRings(Station& s) {
  MapState& m = s.maps;
  pf::Screen& sc = s.pf.screen;
  MapGeometry(s);
  const int cy = static_cast<int>(std::lround(m.y0));
  // MapScale times range is 10000 whatever the zoom, so the radii are fixed at about 196, 147, 98
  // and 49 pixels. What changes is the distance they stand for: k is the fraction of a degree per
  // mile of range, so 68 gives a ring of roughly the display range, a degree of latitude being
  // about 69 miles.
  const struct {
    double k;
    int colour;
  } rings[] = {{51, 15}, {68, 8}, {102, 7}, {204, 8}};
  for (const auto& ring : rings)
    sc.Circle(320, cy, static_cast<int>(std::lround(MapScale(m) * m.range / ring.k)), ring.colour);

  // Great-circle bearing and distance from the centre to the cursor.
  const double lat1 = m.centre.lat / kRad, lon1 = m.centre.lon / kRad;
  const double lat2 = m.cursor.lat / kRad, lon2 = m.cursor.lon / kRad;
  double dist = 0, bearing = 0;
  // On a shared meridian the distance is just the latitude difference at 60 nautical miles per
  // degree. This also covers a cursor exactly on the centre, which reads distance 0, bearing 0.
  if (lon1 == lon2) {
    dist = std::fabs(m.centre.lat - m.cursor.lat) * 60;
    bearing = m.cursor.lat >= m.centre.lat ? 0 : 180;
  } else {
    const double cosd = std::sin(lat1) * std::sin(lat2) +
                        std::cos(lat1) * std::cos(lat2) * std::cos(lon2 - lon1);
    // Rounding can push cosd slightly past 1; the max keeps the square root from returning NaN.
    const double sind = std::sqrt(std::max(0.0, 1 - cosd * cosd));
    if (sind != 0) {
      // Ninety degrees minus the arctangent of the cotangent is the arc itself, valid beyond a
      // quarter circle too. For cosd 0.5 the arctangent is 30 degrees, the arc 60, and dist 3600
      // nautical miles.
      dist = (90 - std::atan(cosd / sind) * kRad) * 60;
      const double k = (std::sin(lat2) - std::sin(lat1) * cosd) / (std::cos(lat1) * sind);
      // The clamp keeps a rounded cosine inside the domain of acos.
      bearing = std::acos(std::clamp(k, -1.0, 1.0)) * kRad;
      // acos yields 0 to 180 and cannot tell east from west. Longitude grows westward, so a
      // positive sine means the cursor is west of the centre and the bearing is mirrored.
      if (std::sin(lon2 - lon1) > 0) bearing = 360 - bearing;
    }
  }
  std::string unit = "mi";
  // From nautical to statute miles, then to kilometres if metric: 60 becomes 69.05, shown as 69mi,
  // or 111km.
  double shown = dist * 1.1508;
  if (s.wx.metricDisplay) {
    shown *= 1.609;
    unit = "km";
  }
  PrintRow(s, 4, 1, " B/R " + text::ZeroPad(static_cast<long>(bearing), 3) +
                        text::Str(std::floor(shown)) + unit);
  FramePixels(s, 1, 4, 0, 123, 9);
  double cx, cyy;
  Screen(m, m.cursor.lat, m.cursor.lon, cx, cyy);
  MapLine(sc, 320, m.y0, cx, cyy, 7, kDashed);
  if (m.range >= 1024) {
    // A quarter of the range, counted at 60 to the degree, comes to about 42 pixels at each zoom
    // for a due north bearing when v is 1.
    const double len = m.range / 4.0 / 60;   // degrees of arc along the bearing
    const double b = bearing / kRad;
    double ex, ey;
    // Eastward means a smaller longitude, hence the minus; dividing by cosLat makes up for degrees
    // of longitude shrinking away from the equator.
    Screen(m, m.centre.lat + len * std::cos(b), m.centre.lon - len * std::sin(b) / m.cosLat, ex, ey);
    MapLine(sc, 320, m.y0, ex, ey, 14);
  }
}

std::string Maidenhead(double lat, double lon) {
  // The upper limits stop just short of 360 and 180 so that the north pole or 180 east still falls
  // in field R, not in a nonexistent S.
  const double e = std::clamp(180 - lon, 0.0, 359.99999);   // degrees east of 180 W
  const double n = std::clamp(lat + 90, 0.0, 179.99999);
  std::string g(6, ' ');
  const int fe = static_cast<int>(e / 20), fn = static_cast<int>(n / 10);
  g[0] = static_cast<char>('A' + fe);
  g[1] = static_cast<char>('A' + fn);
  const double re = e - fe * 20, rn = n - fn * 10;
  const int se = static_cast<int>(re / 2), sn = static_cast<int>(rn);
  // For 41.7 N, 72.7 W, e is 107.3 and n is 131.7: field FN, then squares 3 and 1, then subsquares
  // p and q from 15.6 and 16.8, giving FN31pq.
  g[2] = static_cast<char>('0' + se);
  g[3] = static_cast<char>('0' + sn);
  g[4] = static_cast<char>('a' + std::min(23, static_cast<int>((re - se * 2) * 12)));
  g[5] = static_cast<char>('a' + std::min(23, static_cast<int>((rn - sn) * 24)));
  return g;
}

void GridSquares(Station& s) {
  MapState& m = s.maps;
  pf::Screen& sc = s.pf.screen;
  MapGeometry(s);
  RecomputeCosLat(m);
  // From 600 miles up the lines bound the 20 by 10 degree fields, below that the 2 by 1 degree
  // squares.
  const double stepLon = m.range >= 600 ? 20 : 2, stepLat = m.range >= 600 ? 10 : 1;
  double latN, latS, lonW, lonE;
  VisibleSpan(m, latN, latS, lonW, lonE);
  // Starting on a multiple of the step puts the lines on true grid boundaries. floor rather than
  // truncation keeps this right for east longitudes: -71.3 with step 2 starts at -72, not -70.
  for (double lon = std::floor(lonE / stepLon) * stepLon; lon <= lonW + stepLon; lon += stepLon) {
    double x1, y1, x2, y2;
    Screen(m, latN, lon, x1, y1);
    Screen(m, latS, lon, x2, y2);
    MapLine(sc, x1, y1, x2, y2, 1);
  }
  for (double lat = std::floor(latS / stepLat) * stepLat; lat <= latN + stepLat; lat += stepLat) {
    double x1, y1, x2, y2;
    Screen(m, lat, lonW, x1, y1);
    Screen(m, lat, lonE, x2, y2);
    MapLine(sc, x1, y1, x2, y2, 1);
  }
  PrintRow(s, 4, 1, " Grid-SQ " + Maidenhead(m.cursor.lat, m.cursor.lon));
  FramePixels(s, 1, 4, 0, 123, 10);
}

bool LoadCapGrid(Station& s) {
  MapState& m = s.maps;
  // A loaded table is reused, provided its first chart is the expected one; otherwise the file is
  // read again.
  if (m.capCount > 0 && text::StartsWith(m.capCharts[1].name, "ALB")) return true;
  std::vector<std::string> lines;
  const std::string name = "SYSTEM\\CAPGRID.dat";
  if (!s.pf.files.ReadLines(name, lines)) {
    s.core.fileScratch = name;
    RecoverableError(s, err::kFileNotFound);
    return false;
  }
  m.capCount = 0;
  for (const std::string& line : lines) {
    if (m.capCount >= kCapCharts) break;
    if (text::Trim(line).empty()) continue;
    // Charts are numbered from 1 and slot 0 stays unused, so the limit test above must come before
    // this increment to stay inside the array.
    CapChart& c = m.capCharts[++m.capCount];
    c.name = text::Cols(line, 1, 6);
    c.lat = text::Val(text::Cols(line, 8, 12));
    c.lon = text::Val(text::Cols(line, 14, 18));
    c.cols = text::ValInt(text::Cols(line, 20, 21));
    c.rows = text::ValInt(text::Cols(line, 23, 24));
  }
  return m.capCount > 0;
}

void CapGrid(Station& s) {
  MapState& m = s.maps;
  pf::Screen& sc = s.pf.screen;
  if (!LoadCapGrid(s)) return;
  MapGeometry(s);
  RecomputeCosLat(m);
  double latN, latS, lonW, lonE;
  VisibleSpan(m, latN, latS, lonW, lonE);
  if (m.range <= 64) {
    // Eighth-degree lines: solid on the quarter degrees, dotted between
    // them when zoomed in far enough to read.
    for (long i = static_cast<long>(std::floor(lonE * 8)); i <= static_cast<long>(std::ceil(lonW * 8)); ++i) {
      // i counts eighths of a degree, so even values are quarters: 301 is 37.625 and odd.
      // Comparing with 0 also works for negative i, where the remainder may be -1.
      const bool quarter = i % 2 == 0;
      if (!quarter && m.range > 16) continue;
      double x1, y1, x2, y2;
      Screen(m, latN, i / 8.0, x1, y1);
      Screen(m, latS, i / 8.0, x2, y2);
      MapLine(sc, x1, y1, x2, y2, 13, quarter ? 0xFFFF : kDotted);
    }
    for (long i = static_cast<long>(std::floor(latS * 8)); i <= static_cast<long>(std::ceil(latN * 8)); ++i) {
      const bool quarter = i % 2 == 0;
      if (!quarter && m.range > 16) continue;
      double x1, y1, x2, y2;
      Screen(m, i / 8.0, lonW, x1, y1);
      Screen(m, i / 8.0, lonE, x2, y2);
      MapLine(sc, x1, y1, x2, y2, 13, quarter ? 0xFFFF : kDotted);
    }
  }
  if (!OnMapScreen(s)) return;
  int cursorChart = 0;
  for (int i = 1; i <= m.capCount; ++i) {
    const CapChart& c = m.capCharts[i];
    // Rows and columns are 15 minutes, a quarter degree, and east is the smaller longitude.
    const double south = c.lat - c.rows * 0.25, east = c.lon - c.cols * 0.25;
    // The north and west edges belong to the chart, the south and east edges do not, so a cursor
    // on the line between two neighbours matches one of them. Where charts overlap, the later one
    // wins.
    if (m.cursor.lat <= c.lat && m.cursor.lat > south && m.cursor.lon <= c.lon && m.cursor.lon > east)
      cursorChart = i;
    double x1, y1, x2, y2, x3, y3, x4, y4;
    Screen(m, c.lat, c.lon, x1, y1);
    Screen(m, c.lat, east, x2, y2);
    Screen(m, south, east, x3, y3);
    Screen(m, south, c.lon, x4, y4);
    MapLine(sc, x1, y1, x2, y2, 14);
    MapLine(sc, x2, y2, x3, y3, 14);
    MapLine(sc, x3, y3, x4, y4, 14);
    MapLine(sc, x4, y4, x1, y1, 14);
    if (m.range > 64) {
      const int row = static_cast<int>(std::lround(y1 / m.cellH)) + 1;
      const int col = static_cast<int>(std::lround(x1 / 8)) + 1;
      // The column limit leaves room for a six-character name within 80 columns; the first row and
      // the last two are kept free.
      if (row > 1 && row < TextRows(s) - 1 && col >= 1 && col < 75)
        PrintRow(s, row, col, text::RTrim(c.name));
    }
  }
  if (m.range <= 64 && cursorChart > 0) {
    const CapChart& c = m.capCharts[cursorChart];
    int number = 0;
    for (int row = 0; row < c.rows; ++row) {
      for (int col = 0; col < c.cols; ++col) {
        // Cells count from 1 at the north-west corner, west to east and then south. The count
        // advances even when a label falls off screen, so a cell keeps its number as the map
        // moves.
        ++number;
        double x, y;
        Screen(m, c.lat - (row + 0.5) * 0.25, c.lon - (col + 0.5) * 0.25, x, y);
        const std::string t = text::Num(number);
        const int tr = static_cast<int>(std::lround(y / m.cellH)) + 1;
        // Half the text width is taken off to centre the number on the cell: two digits at x 400
        // start at column 50.
        const int tc = static_cast<int>(std::lround(x / 8 - t.size() / 2.0)) + 1;
        if (tr > 1 && tr < TextRows(s) - 1 && tc >= 1 && tc + static_cast<int>(t.size()) <= 80)
          PrintRow(s, tr, tc, t);
      }
    }
  }
}

void ShowJustMenu(Station& s) {
  MapState& m = s.maps;
  // The filter goes off before the question, so an empty or unknown answer, or no symbol picked,
  // leaves it off.
  m.filterActive = -1;
  const std::string a = MenuPrompt(s, "SHOW JUST:  Latest, Mobiles, WX or Symbol");
  const char c = a.empty() ? 0 : a[0];
  if (c == 'L' || c == 'M' || c == 'W') {
    // These codes have three characters and a picked symbol has one; ShowJustNote tells the two
    // kinds apart by that length.
    m.showJust = c == 'L' ? "DoL" : c == 'M' ? "DoM" : "DoW";
    m.filterActive = 0;
    if (c == 'L') m.fadeToGray = -1;
  } else if (c == 'S') {
    const char code = PickSymbol(s, 0);
    if (code != 0) {
      m.showJust = std::string(1, code);
      m.filterActive = 0;
    }
  }
  if (s.ui.screenName == "POSITS") {
    ShowSelected(s, m.filterActive == 0 ? m.showJust : "");
  } else {
    RedrawMap(s);
  }
}

void ShowJustNote(Station& s) {
  MapState& m = s.maps;
  std::string note;
  if (m.showJust == "DoL") {
    note = "ONLY LATEST  (within 2 hrs)";
  } else if (m.showJust == "DoM") {
    note = "    ONLY Mobile Symbols    ";
  } else if (m.showJust == "DoW") {
    note = "    ONLY WEATHER Symbols   ";
  } else if (m.showJust.size() == 1) {
    // The five blanks hold the symbol drawn below, so its x position must follow any change to
    // this wording.
    note = "Displaying Just     Symbols";
  } else {
    return;
  }
  PrintRow(s, 1, 18, note);
  // The note starts at x 136; at 27 characters of 8 pixels the right edge comes to 353.
  FramePixels(s, 1, 1, 132, (17 + static_cast<int>(note.size())) * 8 + 1, 14);
  if (m.showJust.size() == 1)   // in the gap after "Just"
    DrawSymbol(s, m.showJust[0], 0, 0, (17 + 17) * 8, m.cellH / 2.0, 15, 0);
}
