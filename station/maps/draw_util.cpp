// Clipped lines and text frames for the map screens.
#include "station/maps/draw_util.h"

#include <algorithm>
#include <cmath>

#include "platform/screen.h"
#include "station/station.h"

namespace {

// Cohen-Sutherland against [xmin, xmax] x [ymin, ymax].
int Code(double x, double y, double xmin, double ymin, double xmax, double ymax) {
  // One bit for each side passed: 1 left, 2 right, 4 above, 8 below. A point exactly on an edge
  // counts as inside, so an end moved there loses that bit.
  int c = 0;
  if (x < xmin) c |= 1;
  if (x > xmax) c |= 2;
  if (y < ymin) c |= 4;
  if (y > ymax) c |= 8;
  return c;
}

}  // namespace

void MapLine(pf::Screen& sc, double x1, double y1, double x2, double y2, int colour,
             uint16_t pattern) {
  // NaN compares false with every edge and would pass as inside.
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  // Two pixels beyond the picture, so the ends made by clipping stay out of sight.
  const double xmin = -2, ymin = -2, xmax = sc.Width() + 1, ymax = sc.Height() + 1;
  int c1 = Code(x1, y1, xmin, ymin, xmax, ymax), c2 = Code(x2, y2, xmin, ymin, xmax, ymax);
  while (c1 | c2) {
    // Both ends lie beyond the same side, so nothing can show.
    if (c1 & c2) return;
    const int c = c1 ? c1 : c2;
    double x = 0, y = 0;
    if (c & 8) {
      // The divisor cannot be 0: the other end is not beyond this side, or the test above would
      // have returned.
      x = x1 + (x2 - x1) * (ymax - y1) / (y2 - y1);
      y = ymax;
    } else if (c & 4) {
      x = x1 + (x2 - x1) * (ymin - y1) / (y2 - y1);
      y = ymin;
    } else if (c & 2) {
      y = y1 + (y2 - y1) * (xmax - x1) / (x2 - x1);
      x = xmax;
    } else {
      y = y1 + (y2 - y1) * (xmin - x1) / (x2 - x1);
      x = xmin;
    }
    if (c == c1) {
      x1 = x;
      y1 = y;
      c1 = Code(x1, y1, xmin, ymin, xmax, ymax);
    } else {
      x2 = x;
      y2 = y;
      c2 = Code(x2, y2, xmin, ymin, xmax, ymax);
    }
  }
  sc.Line(NearestPixel(x1), NearestPixel(y1), NearestPixel(x2), NearestPixel(y2), colour, pattern);
}

int TextRows(const Station& s) { return s.pf.screen.TextRows(); }

bool OnMapScreen(const Station& s) { return s.ui.screenName == "MAP"; }

void FramePixels(Station& s, int firstRow, int lastRow, int x1, int x2, int colour) {
  const int ch = s.pf.screen.CellHeight();
  const int y1 = std::max(0, (firstRow - 1) * ch);
  const int y2 = std::min(s.pf.screen.Height() - 1, lastRow * ch - 1);
  s.pf.screen.Box(std::clamp(x1, 0, 639), y1, std::clamp(x2, 0, 639), y2, colour);
}

// Stands two pixels clear of the text: column 3 with 4 characters fills pixels 16 to 47 and gets a
// frame from 14 to 49.
void FrameText(Station& s, int row, int col, int len, int colour) {
  FramePixels(s, row, row, (col - 1) * 8 - 2, (col - 1 + len) * 8 + 1, colour);
}

void PrintRow(Station& s, int row, int col, std::string_view text) {
  if (row < 1 || row > TextRows(s) || col < 1 || col > 80) return;
  s.pf.screen.PrintAt(row, col, text);
}

MapPageScope::MapPageScope(Station& s) : s_(s) {
  pf::Screen& sc = s.pf.screen;
  oldDraw_ = sc.DrawPage();
  if (s.core.secondPage == 1) {
    // A nested scope finds page 1 already set and switches nothing, which leaves the restoring to
    // the outer one.
    if (oldDraw_ != 1) switched_ = sc.SetPages(1, sc.VisiblePage());
  } else {
    drawable = OnMapScreen(s);
  }
}

MapPageScope::~MapPageScope() {
  if (switched_) s_.pf.screen.SetPages(oldDraw_, s_.pf.screen.VisiblePage());
}
