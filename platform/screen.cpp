// The PC display: two pages of 640x350 palette-indexed pixels with their text
// grids, the EGA palette registers, the drawing primitives the station uses
// and the PNG snapshot of the visible page.
#include "platform/screen.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/font.h"

namespace pf {
namespace {

// Page buffers are sized once for the tallest picture and the largest text grid, so a mode change
// only alters height_ and rows_. Pixel (x, y) is at y * 640 + x in each mode, and a 200-line
// picture uses just the first 200 rows.
constexpr int kWidth = 640;
constexpr int kMaxHeight = 350;
constexpr int kCols = 80;
constexpr int kMaxRows = 43;

// The EGA's power-on palette: registers 0..15 -> colour values (rgbRGB).
constexpr uint8_t kDefaultPalette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

Screen::Screen(AdapterCaps caps) : caps_(caps) {
  for (Page& p : pages_) PageInit(p, 0);
  std::copy(std::begin(kDefaultPalette), std::end(kDefaultPalette), palette_.begin());
  if (!caps_.mode640x350) {
    // A weaker adapter starts in the best mode it has.
    mode_ = caps_.mode640x200 ? GraphicsMode::k640x200x16 : GraphicsMode::k640x200x2;
    height_ = 200;
  }
  LayoutChanged();
}

// A page of one colour with no text.
void Screen::PageInit(Page& p, uint8_t ink) const {
  p.pixels.assign(kWidth * kMaxHeight, ink);
  p.chars.assign(kCols * kMaxRows, ' ');
  p.fgs.assign(kCols * kMaxRows, TextCell{}.fg);
  p.bgs.assign(kCols * kMaxRows, TextCell{}.bg);
  p.intact.assign(kCols * kMaxRows, 0);
  p.pending.assign(kCols * kMaxRows, 0);
  p.pendingCount = 0;
  p.rowPending.fill(0);
  p.overlays.resize(kMaxRows);
  for (auto& o : p.overlays) o.clear();
  p.order = 0;
  p.printedAt.assign(kCols * kMaxRows, 0);
  p.covered.assign(kCols * kMaxRows, 0);
}

// The text-cell geometry follows the picture height and the row count.
void Screen::LayoutChanged() {
  const int ch = CellHeight();
  for (int y = 0; y < kMaxHeight; ++y) cellRowOfY_[y] = static_cast<uint8_t>(std::min(y / ch, 255));
}

void Screen::TouchRect(Page& p, int x1, int y1, int x2, int y2) const {
  FlushRect(p, x1, y1, x2, y2);
  const int r2 = std::min<int>(cellRowOfY_[y2], kTextRowsMax - 1);
  for (int r = cellRowOfY_[y1]; r <= r2; ++r)
    std::fill(&p.intact[r * kCols + (x1 >> 3)], &p.intact[r * kCols + (x2 >> 3)] + 1, 0);
}

void Screen::FlushRect(Page& p, int x1, int y1, int x2, int y2) const {
  if (p.pendingCount == 0) return;
  const int r2 = std::min<int>(cellRowOfY_[y2], kTextRowsMax - 1);
  for (int r = cellRowOfY_[y1]; r <= r2; ++r)
    if (p.rowPending[r])
      for (int c = x1 >> 3; c <= (x2 >> 3); ++c)
      if (p.pending[r * kCols + c]) DrawCell(p, r * kCols + c);
}

void Screen::KeepOver(Page& p, int row, int x1, int x2, int y0, int y1, uint8_t ink) const {
  p.overlays[row].push_back({static_cast<int16_t>(x1), static_cast<int16_t>(x2), static_cast<uint8_t>(y0),
                             static_cast<uint8_t>(y1), ink, ++p.order});
}

void Screen::MarkCovered(Page& p, int row, int x1, int x2) const {
  std::memset(&p.covered[static_cast<size_t>(row) * kCols + (x1 >> 3)], 1,
              static_cast<size_t>((x2 >> 3) - (x1 >> 3) + 1));
}

void Screen::SolidRect(Page& p, int x1, int y1, int x2, int y2, uint8_t ink) {
  if (rec_.on)
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) Written(x, y);
  auto pixels = [&](int ya, int yb) {
    for (int y = ya; y <= yb; ++y) {
      uint8_t* const at = &p.pixels[static_cast<size_t>(y) * kWidth + x1];
      if (x1 == x2) *at = ink;
      else std::memset(at, ink, static_cast<size_t>(x2 - x1 + 1));
    }
  };
  const int ch = CellHeight();
  const int c1 = x1 >> 3, c2 = x2 >> 3;
  int y = y1;
  while (y <= y2) {
    const int row = cellRowOfY_[y];
    if (row >= kTextRowsMax) {   // below the text grid
      pixels(y, y2);
      return;
    }
    const int top = row * ch, yEnd = std::min(y2, top + ch - 1);
    const int first = row * kCols;
    if (p.rowPending[row] < kCols) {
      // The pixels go down at once, under pending cells too (a pending cell
      // is drawn whole and then takes the overlay again); where every cell
      // waits there is no point.
      pixels(y, yEnd);
      std::memset(&p.intact[first + c1], 0, static_cast<size_t>(c2 - c1 + 1));
    }
    if (p.rowPending[row] > 0) {
      if (p.overlays[row].size() >= Page::kMaxOverlays) {
        // Too many: the row's waiting text goes down, under the new pixels.
        for (int c = 0; c < kCols; ++c)
          if (p.pending[first + c]) DrawCell(p, first + c);
        pixels(y, yEnd);
        std::memset(&p.intact[first + c1], 0, static_cast<size_t>(c2 - c1 + 1));
      } else {
        KeepOver(p, row, x1, x2, y - top, yEnd - top, ink);
        MarkCovered(p, row, x1, x2);
      }
    }
    y = yEnd + 1;
  }
}

void Screen::FlushAll(Page& p) const {
  for (int i = 0; p.pendingCount > 0 && i < kCols * kMaxRows; ++i)
    if (p.pending[i]) DrawCell(p, i);
}

// Success also puts the text back to 25 rows and both page numbers to 0, even if the mode is
// unchanged, so callers choose 43 rows or page 1 after this call.
bool Screen::SetMode(GraphicsMode mode) {
  if (mode == GraphicsMode::k640x350x16 && !caps_.mode640x350) return false;
  if (mode == GraphicsMode::k640x200x16 && !caps_.mode640x200) return false;
  mode_ = mode;
  height_ = mode == GraphicsMode::k640x350x16 ? 350 : 200;
  rows_ = 25;
  drawPage_ = visiblePage_ = 0;
  ResetPicture();
  return true;
}

// Both pages blank, the power-on palette, the text cursor home: what the PC
// gives after any mode or text-layout change.
void Screen::ResetPicture() {
  Spoil();
  for (Page& p : pages_) PageInit(p, 0);
  std::copy(std::begin(kDefaultPalette), std::end(kDefaultPalette), palette_.begin());
  curRow_ = curCol_ = 1;
  LayoutChanged();
  ++generation_;
}

// Asking for the row count already in force still wipes both pages and the palette. Unlike
// SetMode, the chosen drawing and visible pages stay.
bool Screen::SetTextRows(int rows) {
  if (rows == 25) {
    rows_ = 25;
  } else if (rows == 43) {
    // 43 rows of the 8x8 face need the 350-line picture.
    if (!caps_.rows43 || mode_ != GraphicsMode::k640x350x16) return false;
    rows_ = 43;
  } else {
    return false;
  }
  ResetPicture();
  return true;
}

bool Screen::SetPages(int drawPage, int visiblePage) {
  Spoil();
  if (drawPage < 0 || drawPage > 1 || visiblePage < 0 || visiblePage > 1) return false;
  bool wantsSecond = drawPage == 1 || visiblePage == 1;
  if (wantsSecond && (!caps_.secondPage || mode_ == GraphicsMode::k640x200x2)) return false;
  drawPage_ = drawPage;
  visiblePage_ = visiblePage;
  ++generation_;
  return true;
}

void Screen::SetPalette(int reg, int value) {
  Spoil();
  if (reg < 0 || reg > 15) return;
  palette_[reg] = static_cast<uint8_t>(value & 63);
  ++generation_;
}

// 25 rows of 14 lines fill all 350, and 25 rows of 8 fill 200. 43 rows of 8 take 344, leaving the
// bottom 6 lines without text.
int Screen::CellHeight() const { return height_ == 350 && rows_ == 25 ? 14 : 8; }

// Register value 20 is binary 010100: bit 2 gives red 0xAA, bit 4 gives green 0x55 and blue gets
// nothing, so the result is {0xAA, 0x55, 0}.
std::array<uint8_t, 3> Screen::PaletteRgb(int index) const {
  int v = palette_[index & 15];
  // rgbRGB: the upper-case bits give two thirds of full brightness, the
  // lower-case ones a third.
  auto chan = [v](int hi, int lo) {
    return static_cast<uint8_t>(((v >> hi) & 1) * 0xAA + ((v >> lo) & 1) * 0x55);
  };
  return {chan(2, 5), chan(1, 4), chan(0, 3)};
}

void Screen::Clear() {
  Spoil();
  PageInit(pages_[drawPage_], 0);
  curRow_ = curCol_ = 1;
  ++generation_;
}

// ---- graphics ----

void Screen::PSet(int x, int y, int colour) {
  if (x < 0 || x >= kWidth || y < 0 || y >= height_) return;
  Page& p = pages_[drawPage_];
  Touch(p, x, y);
  p.pixels[y * kWidth + x] = Ink(colour);
  Written(x, y);
  ++generation_;
}

int Screen::Point(int x, int y) const {
  Spoil();
  if (x < 0 || x >= kWidth || y < 0 || y >= height_) return -1;
  Page& p = pages_[drawPage_];
  if (p.pendingCount) FlushRect(p, x, y, x, y);
  return p.pixels[y * kWidth + x];
}

// A solid horizontal (y1 == y2) or vertical line, clipped to the picture.
void Screen::Span(Page& page, int x1, int y1, int x2, int y2, uint8_t ink) {
  if (y1 == y2) {
    if (y1 < 0 || y1 >= height_) return;
    const int a = std::max(std::min(x1, x2), 0), b = std::min(std::max(x1, x2), kWidth - 1);
    if (a <= b) SolidRect(page, a, y1, b, y1, ink);
    return;
  }
  if (x1 < 0 || x1 >= kWidth) return;
  const int a = std::max(std::min(y1, y2), 0), b = std::min(std::max(y1, y2), height_ - 1);
  if (a <= b) SolidRect(page, x1, a, x1, b, ink);
}

void Screen::Line(int x1, int y1, int x2, int y2, int colour, uint16_t pattern) {
  Page& page = pages_[drawPage_];
  const uint8_t ink = Ink(colour);
  if (!referenceDrawing && pattern == 0xFFFF && (y1 == y2 || x1 == x2)) {
    Span(page, x1, y1, x2, y2, ink);
    ++generation_;
    return;
  }
  int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  uint16_t bit = 0x8000;
  uint8_t* const pixels = page.pixels.data();
  // A line on the picture whose box spans a few dozen cells touches them
  // all at once (more than it crosses: no harm, their text goes down first
  // either way) and then sets its pixels directly.
  bool touched = false;
  if (!referenceDrawing && std::min(x1, x2) >= 0 && std::max(x1, x2) < kWidth &&
      std::min(y1, y2) >= 0 && std::max(y1, y2) < height_ &&
      (dx / 8 + 2) * (-dy / CellHeight() + 2) <= 64) {
    TouchRect(page, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    touched = true;
    if (pattern == 0xFFFF && !rec_.on) {
      // Solid and on the picture: every step a pixel, nothing else to do.
      uint8_t* at = pixels + y1 * kWidth + x1;
      const int stepX = sx, stepY = sy * kWidth;
      for (;;) {
        *at = ink;
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
          err += dy;
          x1 += sx;
          at += stepX;
        }
        if (e2 <= dx) {
          err += dx;
          y1 += sy;
          at += stepY;
        }
      }
      ++generation_;
      return;
    }
  }
  for (;;) {
    if (pattern & bit) {
      if (referenceDrawing) {
        PSet(x1, y1, colour);
      } else if (touched) {
        pixels[y1 * kWidth + x1] = ink;
        Written(x1, y1);
      } else if (x1 >= 0 && x1 < kWidth && y1 >= 0 && y1 < height_) {
        Touch(page, x1, y1);
        pixels[y1 * kWidth + x1] = ink;
        Written(x1, y1);
      }
    }
    bit = bit == 1 ? 0x8000 : bit >> 1;
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
  ++generation_;
}

void Screen::Box(int x1, int y1, int x2, int y2, int colour) {
  if (!referenceDrawing) {
    // Its four sides as the solid lines below would draw them, in order.
    Page& page = pages_[drawPage_];
    const uint8_t ink = Ink(colour);
    if (!rec_.on && 0 <= x1 && x1 <= x2 && x2 < kWidth && 0 <= y1 && y1 <= y2 && y2 < height_) {
      // A frame round a text row whose every cell waits (a notice just
      // printed): the four sides wait over the text, as the spans would
      // leave them.
      const int row = cellRowOfY_[y1];
      if (row < kTextRowsMax && cellRowOfY_[y2] == row && page.rowPending[row] == kCols &&
          page.overlays[row].size() + 4 <= Page::kMaxOverlays) {
        const int ya = y1 - row * CellHeight(), yb = y2 - row * CellHeight();
        KeepOver(page, row, x1, x2, ya, ya, ink);
        KeepOver(page, row, x2, x2, ya, yb, ink);
        KeepOver(page, row, x1, x2, yb, yb, ink);
        KeepOver(page, row, x1, x1, ya, yb, ink);
        MarkCovered(page, row, x1, x2);
        ++generation_;
        return;
      }
    }
    Span(page, x1, y1, x2, y1, ink);
    Span(page, x2, y1, x2, y2, ink);
    Span(page, x2, y2, x1, y2, ink);
    Span(page, x1, y2, x1, y1, ink);
    ++generation_;
    return;
  }
  Line(x1, y1, x2, y1, colour);
  Line(x2, y1, x2, y2, colour);
  Line(x2, y2, x1, y2, colour);
  Line(x1, y2, x1, y1, colour);
}

void Screen::FillBox(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kWidth - 1);
  y2 = std::min(y2, height_ - 1);
  if (x1 > x2 || y1 > y2) {
    ++generation_;
    return;
  }
  if (!referenceDrawing) {
    SolidRect(pages_[drawPage_], x1, y1, x2, y2, Ink(colour));
    ++generation_;
    return;
  }
  if (mode_ == GraphicsMode::k640x200x2) colour = colour != 0 ? 1 : 0;
  auto& px = pages_[drawPage_].pixels;
  TouchRect(pages_[drawPage_], x1, y1, x2, y2);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) px[y * kWidth + x] = static_cast<uint8_t>(colour & 15);
  ++generation_;
}

void Screen::Circle(int cx, int cy, int radius, int colour, double startAngle, double endAngle,
                    double aspect) {
  constexpr double kTwoPi = 6.283185307179586;
  // On the 350-line picture this is about 0.729, so radius 100 spans 100 pixels across and 73
  // down; on 200 lines it is about 0.417, giving 42.
  if (aspect <= 0) aspect = (static_cast<double>(height_) / kWidth) * (4.0 / 3.0);
  // As on the PC: the radius is the horizontal one when the aspect is below
  // 1, else the vertical one.
  double rx = radius, ry = radius;
  if (aspect < 1) {
    ry = radius * aspect;
  } else {
    rx = radius / aspect;
  }
  int a = static_cast<int>(std::lround(rx)), b = static_cast<int>(std::lround(ry));

  // A negative angle also draws the radius to that end, as the PC does for
  // pie slices.
  bool startSpoke = startAngle < 0, endSpoke = endAngle < 0;
  double s = std::fabs(startAngle), e = std::fabs(endAngle);
  // Must be decided before fmod, which would turn the default end angle of a whole turn into 0.
  bool full = std::fabs(e - s) >= kTwoPi - 1e-9 || (s == 0 && e >= kTwoPi - 1e-9);
  s = std::fmod(s, kTwoPi);
  e = std::fmod(e, kTwoPi);
  // An end on a whole turn is reduced to 0 by fmod; putting it back keeps an arc such as 3 to 2 pi
  // running up to east.
  if (e == 0 && endAngle != 0) e = kTwoPi;

  // Half a pixel's worth of angle, so the arc's end points are drawn.
  double tol = 0.5 / std::max({a, b, 1});
  // Dividing by the radii gives the ellipse's parameter angle, the same one spoke() uses, so arc
  // ends and spokes meet. y is negated because screen rows grow downwards.
  auto inArc = [&](int x, int y) {
    if (full) return true;
    double ang = std::atan2(static_cast<double>(-y) / std::max(b, 1),
                            static_cast<double>(x) / std::max(a, 1));
    if (ang < 0) ang += kTwoPi;
    // The last test catches pixels just below east, whose angle is near 2 pi, when the arc starts
    // at or near 0.
    if (s <= e) return (ang >= s - tol && ang <= e + tol) || ang >= kTwoPi - tol + s;
    // Here the arc passes through east, as from 5 to 1 radians, so either side of the gap counts.
    return ang >= s - tol || ang <= e + tol;
  };
  auto plot4 = [&](int x, int y) {
    const int pts[4][2] = {{x, y}, {-x, y}, {x, -y}, {-x, -y}};
    for (auto& p : pts)
      if (inArc(p[0], p[1])) PSet(cx + p[0], cy + p[1], colour);
  };

  // A zero radius leaves a line or a single point, which is drawn directly instead of by the
  // ellipse stepping.
  if (a == 0 || b == 0) {
    if (a == 0 && b == 0) {
      PSet(cx, cy, colour);
    } else {
      for (int x = -a; x <= a; ++x) plot4(x, 0);
      for (int y = -b; y <= b; ++y) plot4(0, y);
    }
  } else {
    // Midpoint ellipse, region 1 (slope above -1) then region 2.
    long long a2 = static_cast<long long>(a) * a, b2 = static_cast<long long>(b) * b;
    long long x = 0, y = b;
    // px and py track 2*b2*x and 2*a2*y; they become equal where the slope reaches -1, which ends
    // region 1.
    long long px = 0, py = 2 * a2 * y;
    // The ellipse equation at the midpoint (1, b - 0.5). Negative means the midpoint is inside, so
    // y stays. With a = b = 10 it starts at -875.
    double p = b2 - a2 * b + 0.25 * a2;
    while (px < py) {
      plot4(static_cast<int>(x), static_cast<int>(y));
      ++x;
      px += 2 * b2;
      if (p < 0) {
        p += b2 + px;
      } else {
        --y;
        py -= 2 * a2;
        p += b2 + px - py;
      }
    }
    // Region 2 steps in y, so the decision value is worked out afresh at (x + 0.5, y - 1).
    p = b2 * (x + 0.5) * (x + 0.5) + a2 * (y - 1.0) * (y - 1.0) - static_cast<double>(a2) * b2;
    while (y >= 0) {
      plot4(static_cast<int>(x), static_cast<int>(y));
      --y;
      py -= 2 * a2;
      if (p > 0) {
        p += a2 - py;
      } else {
        ++x;
        px += 2 * b2;
        p += a2 - py + px;
      }
    }
  }
  auto spoke = [&](double ang) {
    int ex = cx + static_cast<int>(std::lround(rx * std::cos(ang)));
    int ey = cy - static_cast<int>(std::lround(ry * std::sin(ang)));
    Line(cx, cy, ex, ey, colour);
  };
  if (startSpoke) spoke(s);
  if (endSpoke) spoke(e);
  ++generation_;
}

void Screen::Paint(int x, int y, int fillColour, int borderColour) {
  Spoil();
  if (Point(x, y) < 0) return;
  if (mode_ == GraphicsMode::k640x200x2) {
    fillColour = fillColour != 0 ? 1 : 0;
    borderColour = borderColour != 0 ? 1 : 0;
  }
  fillColour &= 15;
  borderColour &= 15;
  FlushAll(pages_[drawPage_]);
  auto& px = pages_[drawPage_].pixels;
  if (px[y * kWidth + x] == borderColour) return;
  // Scan-line fill over every pixel reachable without crossing the border
  // colour; a visited map keeps areas already in the fill colour from
  // stopping (or looping) the fill.
  std::vector<uint8_t> seen(static_cast<size_t>(kWidth) * height_, 0);
  std::vector<std::pair<int, int>> stack{{x, y}};
  auto open = [&](int qx, int qy) {
    size_t i = static_cast<size_t>(qy) * kWidth + qx;
    return !seen[i] && px[i] != borderColour;
  };
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    if (!open(sx, sy)) continue;
    int l = sx, r = sx;
    while (l > 0 && open(l - 1, sy)) --l;
    while (r < kWidth - 1 && open(r + 1, sy)) ++r;
    for (int i = l; i <= r; ++i) {
      size_t k = static_cast<size_t>(sy) * kWidth + i;
      seen[k] = 1;
      px[k] = static_cast<uint8_t>(fillColour);
    }
    TouchRect(pages_[drawPage_], l, sy, r, sy);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= height_) continue;
      bool run = false;
      for (int i = l; i <= r; ++i) {
        bool o = open(i, ny);
        if (o && !run) stack.push_back({i, ny});
        run = o;
      }
    }
  }
  ++generation_;
}

void Screen::FillWithin(int x, int y, int colour, int left, int top, int right, int bottom) {
  // The pixels reached are those of the picture and the rectangle joined to
  // (x, y) through pixels not of `colour`, as they were before the fill:
  // each is visited once, so on a two-colour picture, where a pixel set to
  // `colour` reads back as another colour, the fill still ends.
  if (rec_.on) {
    // A step of its own, with the call itself for a picture that differs.
    CloseStampStep();
    StampRecording& st = rec_;
    st.steps.push_back({colour, x, y, left, top, right, bottom,
                        static_cast<uint32_t>(st.runs.size()), 0});
  }
  const int xa = std::max(left, 0), xb = std::min(right, kWidth - 1);
  const int ya = std::max(top, 0), yb = std::min(bottom, height_ - 1);
  if (x < xa || x > xb || y < ya || y > yb) return;
  const int w = xb - xa + 1;
  std::vector<uint8_t>& seen = fillSeen_;   // kept between fills: no allocation each time
  seen.assign(static_cast<size_t>(w) * (yb - ya + 1), 0);
  auto seenAt = [&](int px, int py) -> uint8_t& {
    return seen[static_cast<size_t>(py - ya) * w + (px - xa)];
  };
  if (referenceDrawing) {
    // Pixel by pixel through the public reads and writes.
    auto open = [&](int px, int py) {
      if (px < xa || px > xb || py < ya || py > yb || seenAt(px, py)) return false;
      if (Point(px, py) == colour) return false;
      seenAt(px, py) = 1;
      return true;
    };
    if (!open(x, y)) return;
    std::vector<std::pair<int, int>>& stack = fillStack_;
    stack.assign(1, {x, y});
    while (!stack.empty()) {
      auto [px, py] = stack.back();
      stack.pop_back();
      PSet(px, py, colour);
      for (auto [nx, ny] : {std::pair{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}})
        if (open(nx, ny)) stack.push_back({nx, ny});
    }
    return;
  }
  // By spans: the rectangle's text goes down once, then runs of open pixels
  // are filled a row at a time.
  Page& p = pages_[drawPage_];
  FlushRect(p, xa, ya, xb, yb);
  const uint8_t ink = Ink(colour);
  auto open = [&](int px, int py) {
    return !seenAt(px, py) && p.pixels[static_cast<size_t>(py) * kWidth + px] != colour;
  };
  if (!open(x, y)) return;
  std::vector<std::pair<int, int>>& stack = fillStack_;
  stack.assign(1, {x, y});
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    if (!open(sx, sy)) continue;
    int l = sx, r = sx;
    while (l > xa && open(l - 1, sy)) --l;
    while (r < xb && open(r + 1, sy)) ++r;
    std::fill(&seenAt(l, sy), &seenAt(r, sy) + 1, 1);
    std::fill(&p.pixels[static_cast<size_t>(sy) * kWidth + l],
              &p.pixels[static_cast<size_t>(sy) * kWidth + r] + 1, ink);
    TouchRect(p, l, sy, r, sy);
    if (rec_.on) {
      StampRecording& st = rec_;
      st.runs.push_back({static_cast<int16_t>(sy), static_cast<int16_t>(l), static_cast<int16_t>(r), ink});
      st.steps.back().count += 1;
    }
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < ya || ny > yb) continue;
      bool run = false;
      for (int i = l; i <= r; ++i) {
        const bool o = open(i, ny);
        if (o && !run) stack.push_back({i, ny});
        run = o;
      }
    }
  }
  ++generation_;
}

Image Screen::Get(int x1, int y1, int x2, int y2) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  {
    const int xa = std::max(x1, 0), xb = std::min(x2, kWidth - 1);
    const int ya = std::max(y1, 0), yb = std::min(y2, height_ - 1);
    if (xa <= xb && ya <= yb) FlushRect(pages_[drawPage_], xa, ya, xb, yb);
  }
  Image img;
  img.width = x2 - x1 + 1;
  img.height = y2 - y1 + 1;
  img.pixels.resize(static_cast<size_t>(img.width) * img.height);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      int v = Point(x1 + x, y1 + y);
      img.pixels[static_cast<size_t>(y) * img.width + x] = static_cast<uint8_t>(v < 0 ? 0 : v);
    }
  return img;
}

void Screen::PutXor(int x, int y, const Image& image) {
  Spoil();
  auto& px = pages_[drawPage_].pixels;
  uint8_t mask = mode_ == GraphicsMode::k640x200x2 ? 1 : 15;
  {
    const int xa = std::max(x, 0), xb = std::min(x + image.width - 1, kWidth - 1);
    const int ya = std::max(y, 0), yb = std::min(y + image.height - 1, height_ - 1);
    if (xa <= xb && ya <= yb) TouchRect(pages_[drawPage_], xa, ya, xb, yb);
  }
  for (int j = 0; j < image.height; ++j) {
    int yy = y + j;
    if (yy < 0 || yy >= height_) continue;
    for (int i = 0; i < image.width; ++i) {
      int xx = x + i;
      if (xx < 0 || xx >= kWidth) continue;
      px[static_cast<size_t>(yy) * kWidth + xx] ^=
          image.pixels[static_cast<size_t>(j) * image.width + i] & mask;
    }
  }
  ++generation_;
}

// ---- stamps ----

void Screen::BeginStamp() {
  if (rec_.on) {   // no nesting
    rec_.spoiled = true;
    return;
  }
  Page& b = rec_.blank;
  if (b.pixels.empty()) {
    PageInit(b, kBlankInk);
    rec_.written.assign(kWidth * kMaxHeight, 0);
  }
  rec_.on = true;
  rec_.spoiled = referenceDrawing;   // the plain mode draws every call itself
  rec_.runs.clear();
  rec_.points.clear();
  rec_.steps.clear();
  rec_.cells.clear();
  rec_.x1 = kWidth, rec_.y1 = kMaxHeight, rec_.x2 = rec_.y2 = -1;
  rec_.page = drawPage_;
  std::swap(pages_[drawPage_], rec_.blank);
}

// The pixels written since the last step become runs of a plain step, each
// pixel once with the colour it ended with.
void Screen::CloseStampStep() {
  StampRecording& r = rec_;
  if (r.x2 < 0) return;
  const Page& b = pages_[drawPage_];
  StampRecording& st = r;
  StampRecording::Step step;
  step.first = static_cast<uint32_t>(st.runs.size());
  for (int y = r.y1; y <= r.y2; ++y) {
    uint8_t* const marks = &r.written[static_cast<size_t>(y) * kWidth];
    const uint8_t* const inks = &b.pixels[static_cast<size_t>(y) * kWidth];
    for (int x = r.x1; x <= r.x2; ++x) {
      if (!marks[x]) continue;
      marks[x] = 0;
      const uint8_t ink = inks[x];
      if (st.runs.size() > step.first) {
        StampRecording::Run& last = st.runs.back();
        if (last.y == y && last.x1 + 1 == x && last.ink == ink) {
          last.x1 = static_cast<int16_t>(x);
          continue;
        }
      }
      st.runs.push_back({static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<int16_t>(x), ink});
    }
  }
  r.x1 = kWidth, r.y1 = kMaxHeight, r.x2 = r.y2 = -1;
  // Most runs of an outline are single pixels: those go down one store each.
  step.firstPoint = static_cast<uint32_t>(st.points.size());
  size_t kept = step.first;
  for (size_t k = step.first; k < st.runs.size(); ++k) {
    const StampRecording::Run run = st.runs[k];
    if (run.x0 == run.x1) st.points.push_back(static_cast<uint32_t>(run.y * kWidth + run.x0) << 8 | run.ink);
    else st.runs[kept++] = run;
  }
  st.runs.resize(kept);
  step.count = static_cast<uint32_t>(st.runs.size()) - step.first;
  step.pointCount = static_cast<uint32_t>(st.points.size()) - step.firstPoint;
  st.steps.push_back(step);
}

bool Screen::EndStamp(Stamp& out) {
  if (!rec_.on) return false;
  CloseStampStep();
  std::swap(pages_[rec_.page], rec_.blank);
  rec_.on = false;
  Page& b = rec_.blank;
  if (rec_.spoiled) {
    // Whatever went on the blank page, it starts blank again.
    PageInit(b, kBlankInk);
    std::fill(rec_.written.begin(), rec_.written.end(), 0);
    return false;
  }
  StampRecording& st = rec_;
  for (const StampRecording::Run& r : st.runs) {
    std::fill(&b.pixels[static_cast<size_t>(r.y) * kWidth + r.x0],
              &b.pixels[static_cast<size_t>(r.y) * kWidth + r.x1] + 1, kBlankInk);
    const int row = cellRowOfY_[r.y];
    if (row < kTextRowsMax)
      for (int c = r.x0 >> 3; c <= (r.x1 >> 3); ++c) st.cells.push_back(static_cast<uint16_t>(row * kCols + c));
  }
  for (const uint32_t point : st.points) {
    const uint32_t i = point >> 8;
    b.pixels[i] = kBlankInk;
    const int row = cellRowOfY_[i / kWidth];
    if (row < kTextRowsMax) st.cells.push_back(static_cast<uint16_t>(row * kCols + (i % kWidth >> 3)));
  }
  std::sort(st.cells.begin(), st.cells.end());
  st.cells.erase(std::unique(st.cells.begin(), st.cells.end()), st.cells.end());
  // Packed: the cells two to a word; each step as its fill call, its
  // counts, its single pixels and its runs (index << 8 | ink, length).
  out = Stamp{};
  out.mode = mode_;
  out.height = height_;
  out.textRows = rows_;
  out.cellCount = static_cast<uint32_t>(st.cells.size());
  out.stepCount = static_cast<uint32_t>(st.steps.size());
  std::vector<uint32_t>& w = out.words;
  w.reserve((st.cells.size() + 1) / 2 + 9 * st.steps.size() + st.points.size() + 2 * st.runs.size());
  for (size_t k = 0; k < st.cells.size(); k += 2)
    w.push_back(st.cells[k] | (k + 1 < st.cells.size() ? static_cast<uint32_t>(st.cells[k + 1]) << 16 : 0));
  for (const StampRecording::Step& step : st.steps) {
    for (int v : {step.fillColour, step.x, step.y, step.left, step.top, step.right, step.bottom})
      w.push_back(static_cast<uint32_t>(v));
    w.push_back(step.pointCount);
    w.push_back(step.count);
    w.insert(w.end(), st.points.begin() + step.firstPoint, st.points.begin() + step.firstPoint + step.pointCount);
    for (uint32_t k = step.first; k < step.first + step.count; ++k) {
      const StampRecording::Run& r = st.runs[k];
      w.push_back(static_cast<uint32_t>(r.y * kWidth + r.x0) << 8 | r.ink);
      w.push_back(static_cast<uint32_t>(r.x1 - r.x0 + 1));
    }
  }
  return true;
}

bool Screen::PutStamp(const Stamp& stamp) {
  if (rec_.on) {
    rec_.spoiled = true;
    return false;
  }
  if (stamp.mode != mode_ || stamp.height != height_ || stamp.textRows != rows_) return false;
  Page& p = pages_[drawPage_];
  uint8_t* const pixels = p.pixels.data();
  const uint32_t* w = stamp.words.data();
  // The text under the drawing goes down first, and those cells no longer
  // hold just their glyphs.
  for (uint32_t k = 0; k < stamp.cellCount; ++k) {
    const int cell = static_cast<int>(w[k >> 1] >> (16 * (k & 1)) & 0xFFFF);
    if (p.pendingCount && p.pending[cell]) DrawCell(p, cell);
    p.intact[cell] = 0;
  }
  w += (stamp.cellCount + 1) / 2;
  // Once a fill met its colour where it went on the blank page, the pixels
  // it left differ, and every later fill is done afresh.
  bool afresh = false;
  for (uint32_t s = 0; s < stamp.stepCount; ++s) {
    const int fill = static_cast<int32_t>(w[0]);
    const uint32_t pointCount = w[7], runCount = w[8];
    const uint32_t* const call = w;
    const uint32_t* const points = w + 9;
    const uint32_t* const runs = points + pointCount;
    w = runs + 2 * runCount;
    if (fill >= 0) {
      for (uint32_t k = 0; !afresh && k < runCount; ++k)
        afresh = std::memchr(pixels + (runs[2 * k] >> 8), fill, runs[2 * k + 1]) != nullptr;
      if (afresh) {
        auto at = [call](int k) { return static_cast<int32_t>(call[k]); };
        FillWithin(at(1), at(2), fill, at(3), at(4), at(5), at(6));
        continue;
      }
    }
    for (uint32_t k = 0; k < pointCount; ++k) pixels[points[k] >> 8] = static_cast<uint8_t>(points[k]);
    for (uint32_t k = 0; k < runCount; ++k) {
      uint8_t* const at = pixels + (runs[2 * k] >> 8);
      const uint8_t ink = static_cast<uint8_t>(runs[2 * k]);
      const uint32_t n = runs[2 * k + 1];
      if (n <= 8) {
        for (uint32_t i = 0; i < n; ++i) at[i] = ink;
      } else {
        std::memset(at, ink, n);
      }
    }
  }
  ++generation_;
  return true;
}

// ---- text ----

void Screen::Locate(int row, int col) {
  curRow_ = std::clamp(row, 1, rows_);
  // Column 81 is allowed as the resting place after a full row; Print draws nothing from there.
  curCol_ = std::clamp(col, 1, kCols + 1);
}

void Screen::SetTextColour(int fg, int bg) {
  fg_ = static_cast<uint8_t>(fg & 15);
  bg_ = static_cast<uint8_t>(bg & 15);
}

namespace {

// For each glyph row byte, 0xFF in every pixel byte whose bit is set; the
// leftmost pixel (bit 7) is the lowest-addressed byte in memory.
constexpr std::array<uint64_t, 256> MakeGlyphRowMasks() {
  std::array<uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    uint64_t m = 0;
    for (int b = 0; b < 8; ++b)
      if (bits & (0x80 >> b))
        m |= uint64_t{0xFF} << (8 * (std::endian::native == std::endian::little ? b : 7 - b));
    masks[static_cast<size_t>(bits)] = m;
  }
  return masks;
}
constexpr std::array<uint64_t, 256> kGlyphRowMask = MakeGlyphRowMasks();

}  // namespace

void Screen::DrawCell(Page& p, int index) const {
  const int ch = CellHeight();
  const PcFont* font = ch == 14 ? PcFont14() : PcFont8();
  const bool mono = mode_ == GraphicsMode::k640x200x2;
  const uint8_t fg = mono ? (p.fgs[index] != 0) : p.fgs[index];
  const uint8_t bg = mono ? (p.bgs[index] != 0) : p.bgs[index];
  const uint64_t fgBytes = 0x0101010101010101ULL * fg, bgBytes = 0x0101010101010101ULL * bg;
  const int x0 = (index % kCols) * 8, y0 = (index / kCols) * ch;
  const uint8_t* glyph = font ? font->Glyph(static_cast<unsigned char>(p.chars[index])) : nullptr;
  // Eight pixels of a glyph row at a time: the row's bits select, byte by
  // byte, between the foreground and the background colour.
  const int rows = std::min(ch, height_ - y0);
  const uint64_t flip = fgBytes ^ bgBytes;
  uint8_t* at = p.pixels.data() + static_cast<size_t>(y0) * kWidth + x0;
  for (int r = 0; r < rows; ++r, at += kWidth) {
    const uint64_t eight = bgBytes ^ (kGlyphRowMask[glyph ? glyph[r] : 0] & flip);
    std::memcpy(at, &eight, 8);
  }
  // Graphics drawn over the text since it was printed, in order: the cell
  // no longer holds just its glyph.
  bool bare = true;
  const int row = index / kCols;
  if (p.covered[index]) {
    for (const Page::Overlay& o : p.overlays[row]) {
      if (o.order <= p.printedAt[index] || o.x1 < x0 || o.x0 > x0 + 7) continue;
      bare = false;
      const int xa = std::max<int>(o.x0, x0), xb = std::min<int>(o.x1, x0 + 7);
      for (int yy = y0 + o.y0; yy <= y0 + o.y1 && yy < height_; ++yy)
        std::fill(&p.pixels[static_cast<size_t>(yy) * kWidth + xa],
                  &p.pixels[static_cast<size_t>(yy) * kWidth + xb] + 1, o.ink);
    }
    p.covered[index] = 0;
  }
  if (p.pending[index]) {
    p.pending[index] = 0;
    --p.pendingCount;
    // No cell of the row waits: nothing needs its overlays any more.
    if (--p.rowPending[row] == 0) p.overlays[row].clear();
  }
  p.intact[index] = bare;
}

void Screen::Print(std::string_view text) {
  Spoil();
  Page& p = pages_[drawPage_];
  if (!referenceDrawing && curCol_ == 1 && text.size() >= kCols) {
    WholeRow(p, curRow_ - 1, text);
    return;
  }
  // In locals: the cells' bytes could alias the members, which would then
  // be read again for every character.
  const int row = curRow_ - 1;
  const uint8_t fg = fg_, bg = bg_;
  const bool plain = referenceDrawing;
  int col = curCol_;
  for (char c : text) {
    if (col > kCols) break;
    const int index = row * kCols + (col - 1);
    ++col;
    const bool same = p.chars[index] == c && p.fgs[index] == fg && p.bgs[index] == bg;
    if (!plain && same && (p.intact[index] || (p.pending[index] && !p.covered[index]))) continue;
    p.chars[index] = c;
    p.fgs[index] = fg;
    p.bgs[index] = bg;
    p.intact[index] = 0;
    Printed(p, index);   // the new text covers the whole cell
    if (plain) {
      DrawCell(p, index);
    } else if (!p.pending[index]) {
      p.pending[index] = 1;
      ++p.pendingCount;
      ++p.rowPending[row];
    }
  }
  curCol_ = std::min(col, kCols + 1);
  ++generation_;
}

// A whole row: every cell takes its new text (blanks past its end) and
// waits to be drawn, with nothing over it (cells that already showed the
// same are drawn again, to the same pixels).
void Screen::WholeRow(Page& p, int row, std::string_view text) {
  const size_t first = static_cast<size_t>(row) * kCols;
  const size_t n = std::min(text.size(), static_cast<size_t>(kCols));
  std::memcpy(&p.chars[first], text.data(), n);
  std::memset(&p.chars[first + n], ' ', kCols - n);
  std::memset(&p.fgs[first], fg_, kCols);
  std::memset(&p.bgs[first], bg_, kCols);
  p.pendingCount += kCols - p.rowPending[row];
  p.rowPending[row] = kCols;
  std::memset(&p.pending[first], 1, kCols);
  std::memset(&p.intact[first], 0, kCols);
  std::memset(&p.covered[first], 0, kCols);
  // Every cell of the row is new text: the overlays go, and any added
  // from now on come after each cell's print.
  p.overlays[row].clear();
  curRow_ = row + 1;
  curCol_ = kCols + 1;
  ++generation_;
}

void Screen::PrintRow(int row, std::string_view text) {
  if (referenceDrawing) {
    std::string line(text.substr(0, kCols));
    line.resize(kCols, ' ');
    PrintAt(row, 1, line);
    return;
  }
  Spoil();
  Locate(row, 1);
  WholeRow(pages_[drawPage_], curRow_ - 1, text);
}

void Screen::PrintAt(int row, int col, std::string_view text) {
  Locate(row, col);
  Print(text);
}

TextCell Screen::Cell(int row, int col) const {
  if (row < 1 || row > kMaxRows || col < 1 || col > kCols) return {};
  const Page& p = pages_[drawPage_];
  const size_t i = static_cast<size_t>(row - 1) * kCols + (col - 1);
  return TextCell{p.chars[i], p.fgs[i], p.bgs[i]};
}

std::string Screen::RowText(int row) const {
  std::string s;
  for (int c = 1; c <= kCols; ++c) s += Cell(row, c).ch;
  return s;
}

std::string Screen::VisibleRowText(int row) const {
  std::string s(kCols, ' ');
  if (row < 1 || row > kMaxRows) return s;
  for (int c = 0; c < kCols; ++c) s[c] = pages_[visiblePage_].chars[(row - 1) * kCols + c];
  return s;
}

// ---- output ----

std::vector<uint8_t> Screen::VisibleRgb() const {
  std::array<std::array<uint8_t, 3>, 16> rgb;
  for (int i = 0; i < 16; ++i) rgb[i] = PaletteRgb(i);
  if (mode_ == GraphicsMode::k640x200x2) rgb[1] = PaletteRgb(15);
  FlushAll(pages_[visiblePage_]);
  const auto& px = pages_[visiblePage_].pixels;
  std::vector<uint8_t> out(static_cast<size_t>(kWidth) * height_ * 3);
  for (size_t i = 0; i < static_cast<size_t>(kWidth) * height_; ++i) {
    const auto& c = rgb[px[i] & 15];
    out[i * 3] = c[0];
    out[i * 3 + 1] = c[1];
    out[i * 3 + 2] = c[2];
  }
  return out;
}

bool Screen::WritePng(const std::string& path) const {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  std::vector<uint8_t> rgb = VisibleRgb();
  // libpng reports errors by jumping back here. The rgb vector is built before this point so that
  // the jump skips no constructor and the return still frees it.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, kWidth, height_, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height_; ++y) png_write_row(png, &rgb[static_cast<size_t>(y) * kWidth * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only on closing, so a failure here also counts as a failed
  // write.
  return std::fclose(f) == 0;
}

}  // namespace pf
