// The turtle-graphics shape language the symbols and map digits are written
// in: moves U D L R E F G H and M, the B (blind) and N (return) prefixes,
// colour C and turn angle TA. The pen keeps fractional positions so turned
// shapes close; pixels are drawn at the nearest whole position.
#include <cmath>

#include "platform/screen.h"
#include "station/maps/draw_util.h"
#include "station/maps/maps.h"
#include "station/station.h"

namespace {

// Reads an optional sign and digits at `i`; `hadSign` tells whether a sign
// was written, `hadNumber` whether any digit was.
long ReadNumber(const std::string& c, size_t& i, bool& hadSign, bool& hadNumber) {
  while (i < c.size() && c[i] == ' ') ++i;
  int sign = 1;
  hadSign = false;
  if (i < c.size() && (c[i] == '+' || c[i] == '-')) {
    hadSign = true;
    if (c[i] == '-') sign = -1;
    ++i;
    while (i < c.size() && c[i] == ' ') ++i;
  }
  long v = 0;
  hadNumber = false;
  while (i < c.size() && c[i] >= '0' && c[i] <= '9') {
    v = v * 10 + (c[i] - '0');
    if (v > 100000) v = 100000;
    hadNumber = true;
    ++i;
  }
  return sign * v;
}

int Round(double v) { return NearestPixel(v); }

// The programs are plain ASCII, upper or lower case alike.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void TurtleDraw(pf::Screen& screen, TurtlePen& pen, const std::string& commands) {
  const std::string& c = commands;
  size_t i = 0;
  bool blind = false, back = false;
  while (i < c.size()) {
    const char ch = Upper(c[i]);
    ++i;
    double dx = 0, dy = 0;
    bool move = false, absolute = false;
    bool hadSign = false, hadNumber = false;
    switch (ch) {
      case 'B': blind = true; continue;
      case 'N': back = true; continue;
      case 'C': {
        long n = ReadNumber(c, i, hadSign, hadNumber);
        pen.colour = static_cast<int>(((n % 16) + 16) % 16);
        continue;
      }
      case 'T': {
        // Only TA is known; "T" alone is skipped.
        if (i < c.size() && Upper(c[i]) == 'A') {
          ++i;
          long n = ReadNumber(c, i, hadSign, hadNumber);
          if (n < -360 || n > 360) n = 0;
          pen.angle = static_cast<int>(n);
        }
        continue;
      }
      case 'U': case 'D': case 'L': case 'R': case 'E': case 'F': case 'G': case 'H': {
        long n = ReadNumber(c, i, hadSign, hadNumber);
        if (!hadNumber) n = 1;
        // The step of each move letter: up, down, left, right, then the
        // diagonals E (up right), F (down right), G (down left), H (up left).
        const int sx = ch == 'L' || ch == 'G' || ch == 'H' ? -1 : ch == 'R' || ch == 'E' || ch == 'F' ? 1 : 0;
        const int sy = ch == 'U' || ch == 'E' || ch == 'H' ? -1 : ch == 'D' || ch == 'F' || ch == 'G' ? 1 : 0;
        dx = sx * static_cast<double>(n);
        dy = sy * static_cast<double>(n);
        move = true;
        break;
      }
      case 'M': {
        long x = ReadNumber(c, i, hadSign, hadNumber);
        const bool relative = hadSign;
        while (i < c.size() && c[i] == ' ') ++i;
        if (i < c.size() && c[i] == ',') ++i;
        bool s2 = false, n2 = false;
        long y = ReadNumber(c, i, s2, n2);
        if (relative) {
          dx = static_cast<double>(x);
          dy = static_cast<double>(y);
        } else {
          absolute = true;
          dx = static_cast<double>(x);
          dy = static_cast<double>(y);
        }
        move = true;
        break;
      }
      default:
        continue;  // blanks and anything unknown
    }
    if (!move) continue;
    double nx, ny;
    if (absolute) {
      nx = dx;
      ny = dy;
    } else {
      if (pen.angle != 0) {
        // Counter-clockwise on the screen, whose y runs downward.
        const double a = pen.angle * 3.14159265358979 / 180;
        const double rx = dx * std::cos(a) + dy * std::sin(a);
        const double ry = -dx * std::sin(a) + dy * std::cos(a);
        dx = rx;
        dy = ry;
      }
      nx = pen.x + dx;
      ny = pen.y + dy;
    }
    if (!blind) screen.Line(Round(pen.x), Round(pen.y), Round(nx), Round(ny), pen.colour);
    if (!back) {
      pen.x = nx;
      pen.y = ny;
    }
    blind = back = false;
  }
}

void TurtleDraw(Station& s, const std::string& commands) {
  TurtleDraw(s.pf.screen, s.maps.pen, commands);
}

void InitGlyphs(MapState& m) {
  static const char* const kGlyphs[kGlyphCount] = {
      "c0bm-3,-2er3fd3gl3hu2",
      "c0u3ged5rl2",
      "c0bm-3,-2er3fgm-4,2dr5",
      "c0bm-3,-2er3fglrfdgl3h",
      "c0bm+1,-3g5r6bm-1,-2d3",
      "c0bm+2,-3l5d2r4fdgl3h",
      "c0bm+2,-2hl3gd3fr3eu1hl3",
      "c0bm-2,-2ur5g4d",
      "c0bul2her3fgl3gdfr3euh",
      "c0bm-3,1fr3eu3hl3gfr4",
      "nl4nr4nu4nd4",
      "c0bm-3,+2u3e2f2d3bm-4,-2c0r3",
      "c0bm-3,+2u5r3fgl3r3fdgl3",
      "c0bm+1,-2hl2gd3fr2e",
      "c0bm-3,+1u4r3fd3gl3",
      "c0bm+1,-3l4d5r4bm-1,-3l2",
      "c0bm+1,-3l4d5u2r3",
      "c0bm+1,-2hl2gd3fr2eul",
      "c0bm+1,-3d5u3l4u2d5",
      "c0bm-1,0u3rl2rd5rl2r",
      "c0bm+1,-3l2r2ld5l3hu",
      "ne4nf4ng4nh4",
  };
  for (int i = 0; i < kGlyphCount; ++i) m.glyphs[i] = kGlyphs[i];
}
