// Small drawing helpers shared by the map files: lines clipped to the
// picture before they reach the screen (map points can project thousands of
// pixels away), text frames, and the geometry of text rows.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

struct Station;
namespace pf {
class Screen;
}

// The nearest whole pixel, halves away from zero: exactly
// static_cast<int>(std::lround(v)), with the usual screen range worked out
// here instead of in the maths library (symbols round every point they draw).
inline int NearestPixel(double v) {
  if (!(std::fabs(v) < 1e9)) return static_cast<int>(std::lround(v));
  const long long whole = static_cast<long long>(v);       // toward zero
  const double part = v - static_cast<double>(whole);      // exact
  // Without branches: which way a half goes is as good as random.
  const long long up = part >= 0.5, down = part <= -0.5;
  return static_cast<int>(whole + up - down);
}

// Draws (x1,y1)-(x2,y2) with `pattern`, clipped to a margin around the picture.
void MapLine(pf::Screen& sc, double x1, double y1, double x2, double y2, int colour,
             uint16_t pattern = 0xFFFF);
// A rectangle around text rows first..last from pixel column x1 to x2.
void FramePixels(Station& s, int firstRow, int lastRow, int x1, int x2, int colour);
// A rectangle around `len` characters at row, col.
void FrameText(Station& s, int row, int col, int len, int colour);
// Prints at row, col in the current colours when the row is on the screen.
void PrintRow(Station& s, int row, int col, std::string_view text);
// Rows in use and the pixel height of one.
int TextRows(const Station& s);
// True while the map picture is the screen shown.
bool OnMapScreen(const Station& s);

// While alive, drawing goes to the map's page: page 1 when the adapter has a
// second page (the lists live on page 0), else the one page. `drawable` is
// false when the map cannot be drawn on now (one page, another screen shown).
class MapPageScope {
 public:
  explicit MapPageScope(Station& s);
  ~MapPageScope();
  MapPageScope(const MapPageScope&) = delete;
  MapPageScope& operator=(const MapPageScope&) = delete;
  bool drawable = true;

 private:
  Station& s_;
  int oldDraw_ = 0;
  bool switched_ = false;
};
