// The editor's view of its map: the conversions between map units,
// latitude/longitude and screen pixels, the full redraw, the pointer circle,
// the cursor sprite and the read-outs around the picture.
#include <algorithm>
#include <cmath>

#include "editor/editor.h"
#include "platform/text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The floor takes over at about 89.4 degrees, where the cosine falls below 0.01.
double CosDeg(double deg) {
  // Near the poles a degree of longitude shrinks to nothing; keep the
  // factor away from 0 so every conversion stays finite.
  return std::max(0.01, std::cos(deg * kPi / 180.0));
}

// The cursor sprite: a small crosshair, 9 x 7 pixels, drawn by exclusive-or.
const pf::Image& Sprite() {
  // The image is built once, at first use. The middle pixel at column 4, row 3 stays 0, so the
  // exclusive-or leaves the spot under the cursor visible.
  static const pf::Image img = [] {
    pf::Image im;
    im.width = 9;
    im.height = 7;
    im.pixels.assign(63, 0);
    for (int x = 0; x < 9; ++x)
      if (x != 4) im.pixels[3 * 9 + x] = 14;
    for (int y = 0; y < 7; ++y)
      if (y != 3) im.pixels[y * 9 + 4] = 14;
    return im;
  }();
  return img;
}

// snprintf cuts an overlong number to fit the buffer instead of writing past it.
std::string Fixed(double v, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// The sign is taken from deg itself, so -0.5 still prints as "-0 30.00" although its whole degrees
// are 0.
std::string DegMin(double deg) {
  double a = std::fabs(deg);
  int d = static_cast<int>(a);
  double m = (a - d) * 60;
  // Minutes from 59.995 up would print as 60.00, so they carry into the degrees: 39.99995 prints
  // as "40 0.00".
  if (m >= 59.995) {
    ++d;
    m = 0;
  }
  return std::string(deg < 0 ? "-" : "") + std::to_string(d) + " " + Fixed(m, 2);
}

// Cohen-Sutherland outcodes against the picture.
int Outcode(double x, double y, double h) {
  // The bits are 1 left, 2 right, 4 above and 8 below; 0 means inside. Two ends that share a bit
  // lie beyond the same edge, so the line between them cannot be seen.
  int c = 0;
  if (x < 0) c |= 1;
  else if (x > 639) c |= 2;
  if (y < 0) c |= 4;
  else if (y > h - 1) c |= 8;
  return c;
}

}  // namespace

// Features are numbered from 1 by counting the markers up to entry i, so a marker belongs to the
// feature it starts. An entry before the first marker gives 0. The scan starts at entry 1 on every
// call.
int FeatureOf(const Editor& ed, int i) {
  int n = std::min(i, Entries(ed));
  int f = 0;
  for (int k = 1; k <= n; ++k)
    if (EXc(ed, k) == 0) ++f;
  return f;
}

// The smallest map with a point has three entries: marker, point, closing marker. The first and
// last can therefore never be the pointer.
bool PointerValid(const Editor& ed) {
  int p = ed.view.pointer;
  return Entries(ed) >= 3 && p >= 2 && p <= Entries(ed) - 1 && EXc(ed, p) != 0;
}

// Afterwards x and y have equal length, the first and last entries are markers, and there is one
// name per feature with the title last. The steps depend on their order: the closing marker must
// be in place before the leading one is checked and the markers are counted.
void NormaliseMap(MapFile& map) {
  if (map.x.size() != map.y.size()) {
    size_t n = std::min(map.x.size(), map.y.size());
    map.x.resize(n);
    map.y.resize(n);
  }
  if (map.x.empty() || map.x.back() != 0) {
    // A full map gives up its last entry to make room for the closing marker.
    if (static_cast<int>(map.x.size()) >= kEditorEntryCapacity) {
      map.x.pop_back();
      map.y.pop_back();
    }
    map.x.push_back(0);
    map.y.push_back(0);
  }
  map.y.back() = 0;
  // Points before the first marker (a damaged file) get a feature of their own.
  if (map.x.front() != 0) {
    if (static_cast<int>(map.x.size()) >= kEditorEntryCapacity) {
      // The last entry is now the closing marker, so the one before it is given up instead.
      map.x.erase(map.x.end() - 2);
      map.y.erase(map.y.end() - 2);
    }
    map.x.insert(map.x.begin(), 0);
    map.y.insert(map.y.begin(), 15);
    // The new first marker needs a name at the front, or every later name would move to the wrong
    // feature.
    map.featureNames.insert(map.featureNames.begin(), "");
  }
  // The closing marker is not counted. X values 0, 5, 6, 0, 7, 0 hold two features, so the list
  // ends up with two names and the title.
  size_t markers = static_cast<size_t>(std::count(map.x.begin(), map.x.end() - 1, 0));
  std::string title = map.featureNames.empty() ? std::string(kDefaultTitle) : map.featureNames.back();
  // The title is set aside before resizing, so surplus names are cut and lacking ones filled with
  // blanks without touching it.
  if (!map.featureNames.empty()) map.featureNames.pop_back();
  map.featureNames.resize(markers);
  map.featureNames.push_back(title);
}

// Falling back to 1 keeps the divisions by this value finite when the header holds zero, a
// negative number or a NaN.
double Ppd(const Editor& ed) {
  double p = ed.map.header.value[kHdrPixelsPerDegree];
  return p > 0 && std::isfinite(p) ? p : 1;
}

// Screen pixels per map unit. Range 100 shows a degree of latitude as 100 pixels, so at 500 pixels
// per degree one map unit takes 0.2.
double MapScale(const Editor& ed) { return 10000.0 / (Ppd(ed) * ed.view.range); }

// The factor comes from the latitude of the view centre and serves the whole picture, so
// conversions both ways agree.
double HFactor(const Editor& ed) { return kHorizontalFactor * CosDeg(ed.view.centreLat); }

void DisplayCentreMap(const Editor& ed, double& xc, double& yc) {
  const auto& v = ed.map.header.value;
  xc = (v[kHdrOriginLon] - ed.view.centreLon) * Ppd(ed);
  yc = (v[kHdrOriginLat] - ed.view.centreLat) * Ppd(ed);
}

// The result is not clipped and may lie far off the screen, so callers must limit or test it
// before casting to int.
void MapToScreen(const Editor& ed, double X, double Y, double& x, double& y) {
  double xc, yc;
  DisplayCentreMap(ed, xc, yc);
  double s = MapScale(ed);
  x = (X - xc) * s * HFactor(ed) + kScreenCx;
  y = (Y - yc) * s + kScreenCy;
}

// This lands on the same pixel as MapToScreen does for the matching map units, but needs no pixels
// per degree. x grows as longitude falls.
void LatLonToScreen(const Editor& ed, double lat, double lon, double& x, double& y) {
  double k = 10000.0 / ed.view.range;
  x = (ed.view.centreLon - lon) * k * HFactor(ed) + kScreenCx;
  y = (ed.view.centreLat - lat) * k + kScreenCy;
}

// The exact inverse of LatLonToScreen, so both must change together.
void ScreenToLatLon(const Editor& ed, double x, double y, double& lat, double& lon) {
  double k = 10000.0 / ed.view.range;
  lon = ed.view.centreLon - (x - kScreenCx) / (k * HFactor(ed));
  lat = ed.view.centreLat - (y - kScreenCy) / k;
}

void CursorScreen(const Editor& ed, double& x, double& y) {
  LatLonToScreen(ed, ed.view.cursorLat, ed.view.cursorLon, x, y);
}

// Halves round upwards, so -2.5 gives -2. Clamping to the 16-bit range keeps the result fit for a
// map entry.
static int Round16(double v) {
  if (!std::isfinite(v)) return 0;
  v = std::floor(v + 0.5);
  return static_cast<int>(std::clamp(v, -32768.0, 32767.0));
}

// This undoes MapToScreen, starting from the cursor's pixel.
void CursorToMap(const Editor& ed, int& X, int& Y) {
  double xc, yc, x, y;
  DisplayCentreMap(ed, xc, yc);
  CursorScreen(ed, x, y);
  double s = MapScale(ed);
  X = Round16(xc + (x - kScreenCx) / (HFactor(ed) * s));
  Y = Round16(yc + (y - kScreenCy) / s);
}

void LimitRange(Editor& ed) {
  EditorView& v = ed.view;
  if (!(v.range > 0) || !std::isfinite(v.range)) v.range = 1;
  // A floor above 0 lets the doubling below make progress. It stops once range times pixels per
  // degree reaches 320, where a map unit is at most 31.25 pixels tall: at 10 pixels per degree,
  // range 1 grows to 32. The maximum range wins over this rule.
  v.range = std::max(v.range, 1.0 / 1024);
  while (320.0 / Ppd(ed) > v.range && v.range < kEditorMaxRange) v.range *= 2;
  v.range = std::min(v.range, kEditorMaxRange);
}

void ClippedLine(pf::Screen& s, double x1, double y1, double x2, double y2, int colour,
                 uint16_t pattern) {
  const double h = s.Height();
  // An infinite or NaN end has no usable crossing with an edge, so the line is refused before the
  // clipping loop.
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  int c1 = Outcode(x1, y1, h), c2 = Outcode(x2, y2, h);
  while (c1 | c2) {
    // Past this test the two ends lie on different sides of the edge being clipped, so the
    // divisors below cannot be 0. Each pass moves one outside end onto an edge: from -100, 10 to
    // 100, 30 the line enters at x 0 with y 20.
    if (c1 & c2) return;
    int c = c1 ? c1 : c2;
    double x = 0, y = 0;
    if (c & 8) {
      x = x1 + (x2 - x1) * (h - 1 - y1) / (y2 - y1);
      y = h - 1;
    } else if (c & 4) {
      x = x1 + (x2 - x1) * (0 - y1) / (y2 - y1);
      y = 0;
    } else if (c & 2) {
      y = y1 + (y2 - y1) * (639 - x1) / (x2 - x1);
      x = 639;
    } else {
      y = y1 + (y2 - y1) * (0 - x1) / (x2 - x1);
      x = 0;
    }
    if (c == c1) {
      x1 = x, y1 = y;
      c1 = Outcode(x1, y1, h);
    } else {
      x2 = x, y2 = y;
      c2 = Outcode(x2, y2, h);
    }
  }
  s.Line(static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)),
         static_cast<int>(std::lround(x2)), static_cast<int>(std::lround(y2)), colour, pattern);
}

namespace {

// The margins are wide so that shapes partly off the picture are still drawn, while far or NaN
// positions never reach the casts to int.
bool OnPicture(double x, double y) { return x > -2000 && x < 2640 && y > -2000 && y < 2350; }

void ScreenCircle(pf::Screen& s, double x, double y, int r, int colour) {
  if (OnPicture(x, y)) s.Circle(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), r, colour);
}

// How a feature of colour c is drawn.
void LineStyle(const Editor& ed, int c, int& colour, uint16_t& pattern) {
  // Colour 8 is drawn with long dashes. Values outside 1 to 14 become white with short dashes,
  // which keeps them visible. Bright colours 9 to 14 turn into their dark partners except on the
  // SHOW screen, so 12 is drawn as 4.
  pattern = 0xFFFF;
  colour = c;
  if (c == 8) {
    pattern = 0xF0F0;
  } else if (c <= 0 || c >= 15) {
    colour = 15;
    pattern = 0xCCCC;
  } else if (c > 8 && ed.view.screenName != "SHOW") {
    colour = c - 8;
  }
}

void DrawFeatures(Editor& ed) {
  pf::Screen& s = ed.pf.screen;
  const int n = Entries(ed);
  int colour = 15;
  uint16_t pattern = 0xFFFF;
  // pen is false until a feature's first point has been placed, so no line joins two features.
  bool pen = false;
  double px = 0, py = 0;
  for (int i = 1; i < n; ++i) {
    if (EXc(ed, i) == 0) {
      // The end mark comes before LineStyle, while colour still belongs to the feature that has
      // just ended.
      if (pen) s.Box(static_cast<int>(px) - 1, static_cast<int>(py) - 1, static_cast<int>(px) + 1,
                     static_cast<int>(py) + 1, colour);  // end mark
      LineStyle(ed, EYc(ed, i), colour, pattern);
      pen = false;
      continue;
    }
    double x, y;
    MapToScreen(ed, EXc(ed, i), EYc(ed, i), x, y);
    if (pen) {
      ClippedLine(s, px, py, x, y, colour, pattern);
    } else if (OnPicture(x, y)) {
      s.PSet(static_cast<int>(x), static_cast<int>(y) - 1, colour);  // start mark
      s.PSet(static_cast<int>(x), static_cast<int>(y) + 1, colour);
    }
    px = x, py = y, pen = true;
  }
  if (PointerValid(ed)) {
    // The walk back finds the marker that holds the colour of the pointer's feature, which the
    // view remembers.
    int m = ed.view.pointer;
    while (m > 1 && EXc(ed, m) != 0) --m;
    if (EXc(ed, m) == 0) ed.view.colour = EYc(ed, m);
  }
}

}  // namespace

// Any entry of the feature will do, its marker included, because the walk back finds the start.
// The closing marker is refused, and a feature with a single point draws nothing.
void DrawFeature(Editor& ed, int i, int colour, uint16_t pattern) {
  const int n = Entries(ed);
  if (i < 1 || i >= n) return;
  int m = i;
  while (m > 1 && EXc(ed, m) != 0) --m;
  bool pen = false;
  double px = 0, py = 0;
  // Drawing starts after the marker, or at entry 1 itself if no marker comes before it.
  for (int k = m + (EXc(ed, m) == 0 ? 1 : 0); k < n && EXc(ed, k) != 0; ++k) {
    double x, y;
    MapToScreen(ed, EXc(ed, k), EYc(ed, k), x, y);
    if (pen) ClippedLine(ed.pf.screen, px, py, x, y, colour, pattern);
    px = x, py = y, pen = true;
  }
}

// Each side is clipped by itself, so a box partly off the picture still shows the sides that cross
// it.
void ScreenBox(pf::Screen& s, double x1, double y1, double x2, double y2, int colour) {
  ClippedLine(s, x1, y1, x2, y1, colour);
  ClippedLine(s, x2, y1, x2, y2, colour);
  ClippedLine(s, x2, y2, x1, y2, colour);
  ClippedLine(s, x1, y2, x1, y1, colour);
}

void DrawMapBorder(Editor& ed) {
  const auto& v = ed.map.header.value;
  double x, y;
  LatLonToScreen(ed, v[kHdrCentreLat], v[kHdrCentreLon], x, y);
  // The header range counts as sixtieths of a degree of latitude: range 60 in a view of range 100
  // gives a half height of 100 pixels.
  double hy = v[kHdrRange] * 10000.0 / ed.view.range / 60.0;
  double hx = hy * 1.6 * CosDeg(ed.view.centreLat);
  ScreenBox(ed.pf.screen, x - hx, y - hy, x + hx, y + hy, 15);
}

void DrawLabels(Editor& ed, bool all) {
  pf::Screen& s = ed.pf.screen;
  const int lastRowY = s.TextRows() * 8;
  for (const MapLabel& l : ed.map.labels) {
    // A label disappears once the view range grows beyond its own, which thins the labels as the
    // view widens.
    if (!all && l.range < ed.view.range) continue;
    double x, y;
    LatLonToScreen(ed, l.lat, l.lon, x, y);
    int width = static_cast<int>(l.name.size()) * 8;
    // The name is printed to the left of its dot at 8 pixels a character, so x must leave room for
    // it. The negated form also skips NaN positions.
    if (!(y >= 8 && y < lastRowY && x >= width + 8 && x <= 632)) continue;
    s.Circle(static_cast<int>(x), static_cast<int>(y), 2, 14);
    int row = static_cast<int>(y) / 8;
    // With x at 200, a name of five characters starts at column 25 - 5 = 20 and ends beside the
    // dot.
    int col = static_cast<int>(x) / 8 - static_cast<int>(l.name.size());
    if (row >= 1 && col >= 1) {
      s.SetTextColour(15);
      s.PrintAt(row, col, l.name);
    }
  }
}

void ShowStatus(Editor& ed) {
  pf::Screen& s = ed.pf.screen;
  s.SetTextColour(15);
  // Both forms of each field have the same width, so the new text wipes out the old.
  std::string t = "LOAD TIME" + text::Pad(text::Str(std::round(ed.loadSeconds * 100) / 100), 5) +
                  "   " + (ed.saveCompressed ? "COMPRESSED    " : std::string(14, ' ')) +
                  (ed.view.autoRedraw ? "REDRAW ENABLED" : "NO ReDraw...  ");
  s.PrintAt(1, 25, t);
}

void ShowCursor(Editor& ed) {
  pf::Screen& s = ed.pf.screen;
  EditorView& v = ed.view;
  if (v.clickMoves) {  // the one-shot move-only click is used up: the circle turns white
    v.clickMoves = false;
    if (v.circleShown) s.Circle(v.circleX, v.circleY, 10, 15);
  }
  if (v.spriteShown) {
    // A second exclusive-or at the same place restores the picture, so the sprite must be removed
    // at its stored position before a new one is recorded.
    s.PutXor(v.spriteX - 4, v.spriteY - 3, Sprite());
    v.spriteShown = false;
  }
  double x, y;
  CursorScreen(ed, x, y);
  // These limits keep the whole 9 x 7 sprite within columns 0 to 639 and rows 0 to 346.
  if (x >= 4 && x <= 635 && y >= 3 && y <= 343) {
    v.spriteX = static_cast<int>(x);
    v.spriteY = static_cast<int>(y);
    s.PutXor(v.spriteX - 4, v.spriteY - 3, Sprite());
    v.spriteShown = true;
  }
  s.SetTextColour(15);
  s.PrintAt(1, 2, "RNG" + text::PadLeft(text::Num(v.range), 4) + " Miles");
  s.PrintAt(2, 2, "LAT " + text::Pad(DegMin(v.cursorLat), 10));
  s.PrintAt(3, 2, "LON " + text::Pad(DegMin(v.cursorLon), 10));
  s.PrintAt(1, 16, "Decimal  ");
  s.PrintAt(2, 16, text::Pad(Fixed(v.cursorLat, 4), 8) + " ");
  s.PrintAt(3, 16, text::Pad(Fixed(v.cursorLon, 4), 8) + " ");
  int X, Y;
  CursorToMap(ed, X, Y);
  s.PrintAt(kPointerRow, 41, "Cursor coordnts:");
  s.PrintAt(kPointerRow, 57, text::Pad(std::to_string(X), 6));
  s.PrintAt(kPointerRow, 63, text::Pad(std::to_string(Y), 6));
}

void ShowPointer(Editor& ed) {
  pf::Screen& s = ed.pf.screen;
  EditorView& v = ed.view;
  const int n = Entries(ed);
  if (v.circleShown) {
    s.Circle(v.circleX, v.circleY, 10, 0);
    v.circleShown = false;
  }
  // The pointer stays on a point: between entry 2 and N - 1, off the markers.
  if (n < 3) {
    v.pointer = 2;
    v.feature = 1;
    s.SetTextColour(15);
    s.PrintAt(kPointerRow, 1, text::Pad("MapPt#  (no points)", 40));
    s.PrintAt(kBottomRow, 1, text::Pad("Fture#", 24));
    return;
  }
  if (v.pointer < 2) {
    v.pointer = 2;
    v.colour = 0;
    Beep(ed);
  } else if (v.pointer > n - 1) {
    v.pointer = n - 1;
    v.colour = 0;
    Beep(ed);
  }
  // Markers are passed over in the direction of the last move. If that runs off the end, the
  // second try goes the other way, so a pointer on the last feature's empty marker returns to an
  // earlier point.
  int dir = v.lastMove >= 0 ? 1 : -1;
  for (int tries = 0; tries < 2 && EXc(ed, v.pointer) == 0; ++tries) {
    int p = v.pointer;
    while (p >= 2 && p <= n - 1 && EXc(ed, p) == 0) p += dir;
    if (p >= 2 && p <= n - 1) v.pointer = p;
    else dir = -dir;
  }
  v.feature = FeatureOf(ed, v.pointer);
  s.SetTextColour(15);
  const auto& names = ed.map.featureNames;
  std::string name = v.feature >= 1 && v.feature <= static_cast<int>(names.size())
                         ? names[static_cast<size_t>(v.feature - 1)]
                         : "";
  s.PrintAt(kBottomRow, 1, text::Pad("Fture#" + std::to_string(v.feature), 11));
  s.PrintAt(kBottomRow, 12, text::Pad(name, 12));
  if (EXc(ed, v.pointer) == 0) {  // nothing but empty features
    s.PrintAt(kPointerRow, 1, text::Pad("MapPt#  (no points)", 40));
    return;
  }
  double x, y;
  MapToScreen(ed, EXc(ed, v.pointer), EYc(ed, v.pointer), x, y);
  // Redraw calls this method again, but by then the point is at the view centre, so the test fails
  // and the nesting ends. The inner call has already written the read-outs, hence the return.
  if (v.autoCentre && (x < 40 || x > 600 || y < 40 || y > 300)) {
    MoveCursorToEntry(ed, v.pointer);
    v.centreLat = v.cursorLat;
    v.centreLon = v.cursorLon;
    Redraw(ed);
    return;
  }
  if (OnPicture(x, y)) {
    // The rounded centre is stored because ShowCursor recolours this circle and the next call
    // erases it at the same spot.
    v.circleX = static_cast<int>(std::lround(x));
    v.circleY = static_cast<int>(std::lround(y));
    s.Circle(v.circleX, v.circleY, 10, v.clickMoves ? 12 : 15);
    v.circleShown = true;
  }
  std::string label = v.pointer > 999 ? "val:" : "vals:";
  s.PrintAt(kPointerRow, 1, text::Pad("MapPt#" + std::to_string(v.pointer) + " " + label, 16));
  s.PrintAt(kPointerRow, 17, text::Pad(std::to_string(EXc(ed, v.pointer)), 6));
  s.PrintAt(kPointerRow, 23, text::Pad(std::to_string(EYc(ed, v.pointer)), 17));
}

// lastMove must be set first, since ShowPointer uses its sign to choose which way to pass over
// markers. ShowPointer also brings an overshoot back into range.
void MovePointer(Editor& ed, int step) {
  ed.view.lastMove = step;
  ed.view.pointer += step;
  ShowPointer(ed);
}

// The step goes through screen pixels, so it looks the same at every range.
void MoveCursorPixels(Editor& ed, int dx, int dy) {
  double x, y;
  CursorScreen(ed, x, y);
  ScreenToLatLon(ed, x + dx, y + dy, ed.view.cursorLat, ed.view.cursorLon);
  ShowCursor(ed);
}

void MoveCursorToEntry(Editor& ed, int i) {
  if (i < 1 || i > Entries(ed)) return;
  const auto& v = ed.map.header.value;
  // This reverses the map unit conversion: with the origin at 40.5 and 1000 pixels per degree, Y
  // 500 gives latitude 40.
  ed.view.cursorLat = v[kHdrOriginLat] - EYc(ed, i) / Ppd(ed);
  ed.view.cursorLon = v[kHdrOriginLon] - EXc(ed, i) / Ppd(ed);
  ShowCursor(ed);
}

void Redraw(Editor& ed) {
  EditorView& v = ed.view;
  // Once the run has ended (keys used up, window closed) the screen stays as
  // it was, so a snapshot shows where the run stopped.
  if (v.suppressDrawing || ed.ended) return;
  // The range must be settled first because every conversion below divides by it.
  LimitRange(ed);
  pf::Screen& s = ed.pf.screen;
  s.Clear();
  // The cleared screen no longer holds the sprite or the circle. Left set, the flags would make
  // ShowCursor and ShowPointer remove marks that are gone, and the exclusive-or would draw a stray
  // cursor.
  v.spriteShown = false;
  v.circleShown = false;
  v.screenName = "MAP";
  s.SetTextColour(15);
  s.PrintAt(1, 2, "Redrawing Map");
  // The permitted area of map units, then the map centre and the origin.
  double x1, y1, x2, y2;
  MapToScreen(ed, 0, 0, x1, y1);
  MapToScreen(ed, 1512, 1024, x2, y2);
  ScreenBox(s, x1, y1, x2, y2, 14);
  const auto& hv = ed.map.header.value;
  double cx, cy;
  LatLonToScreen(ed, hv[kHdrCentreLat], hv[kHdrCentreLon], cx, cy);
  ClippedLine(s, cx - 27, cy, cx + 27, cy, 15);
  ClippedLine(s, cx, cy - 20, cx, cy + 20, 15);
  ScreenCircle(s, cx, cy, 10, 15);
  double ox, oy;
  LatLonToScreen(ed, hv[kHdrOriginLat], hv[kHdrOriginLon], ox, oy);
  ScreenCircle(s, ox, oy, 12, 14);
  DrawFeatures(ed);
  // With autoCentre on, this may run a complete nested Redraw. The sprite flag then lets
  // ShowCursor below take off the inner cursor before drawing its own.
  ShowPointer(ed);
  ShowCursor(ed);
  ShowStatus(ed);
  DrawTrack(ed);
  // The key string starts with a zero character, so its length of 2 is given explicitly; a plain
  // literal would end at once and compare as empty.
  if (ed.lastKey != std::string("\0\x1e", 2)) DrawPpdBox(ed);  // not while adding with Alt-A
  s.SetTextColour(15);
  s.PrintAt(kHintRow, 1,
            "Use +/- to move MAPpoint.  N/P for Next/Previous Feature.  H for HELP!.");
  s.PrintAt(1, 71, text::Pad("PTS" + std::to_string(Entries(ed)), 10));
  s.PrintAt(2, 71, text::Pad("LBLS " + std::to_string(ed.map.labels.size()), 10));
  s.PrintAt(3, 71, text::Pad("PPD" + text::Str(Ppd(ed)), 10));
  s.PrintAt(4, 71, "Rng" + text::Pad(text::Str(hv[kHdrRange]), 5));
  if (v.labelsShown) DrawLabels(ed, ed.lastKey == "S");  // right after S: every label
  DrawMapBorder(ed);
}
