// The symbol pictures: one small vector program per APRS symbol code "!" to
// "}", drawn around a centre pixel in the symbol colour. Lettered and
// numbered symbols use the map digit glyphs; aircraft turn with the course;
// area objects ("l") draw their shape between two screen points.
#include <cmath>
#include <cstring>

#include "platform/font.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "station/maps/draw_util.h"
#include "station/maps/maps.h"
#include "station/station.h"

namespace {

constexpr double kPi = 3.14159265358979;
constexpr uint16_t kDashed = 0x00FF;
constexpr double kCorridorAspect = 1.2190475;

// Fills from (x, y) up to pixels of `colour`, within 16 pixels across and 12
// up or down of the symbol centre (cx, cy).
void BoundedPaint(pf::Screen& sc, int x, int y, int colour, int cx, int cy) {
  constexpr int kHalfW = 16, kHalfH = 12;
  sc.FillWithin(x, y, colour, cx - kHalfW, cy - kHalfH, cx + kHalfW, cy + kHalfH);
}

struct Painter {
  Station& s;
  pf::Screen& sc;
  double x, y;
  int colour;

  int X(double dx) const { return NearestPixel(x + dx); }
  int Y(double dy) const { return NearestPixel(y + dy); }
  // A turtle program from the symbol centre in the symbol colour.
  void T(const std::string& program) {
    s.maps.pen = TurtlePen{x, y, colour, 0};
    TurtleDraw(sc, s.maps.pen, program);
  }
  // A turtle program continuing from where the pen is.
  void More(const std::string& program) { TurtleDraw(sc, s.maps.pen, program); }
  // Flood fill inside the outline just drawn, kept to the symbol's own box so
  // an outline left open by a turn cannot flood the map.
  void Fill(double dx = 0, double dy = -1) { BoundedPaint(sc, X(dx), Y(dy), colour, X(0), Y(0)); }
  void Circ(double dx, double dy, int r, double aspect = -1) { sc.Circle(X(dx), Y(dy), r, colour, 0, 2 * kPi, aspect); }
  void Disc(double dx, double dy, int r, double aspect = -1) {
    Circ(dx, dy, r, aspect);
    Fill(dx, dy);
  }
  void Arc(double dx, double dy, int r, double a0, double a1) { sc.Circle(X(dx), Y(dy), r, colour, a0, a1); }
  void Ln(double x1, double y1, double x2, double y2, int c = -1, uint16_t pat = 0xFFFF) {
    sc.Line(X(x1), Y(y1), X(x2), Y(y2), c < 0 ? colour : c, pat);
  }
  void Bx(double x1, double y1, double x2, double y2) { sc.Box(X(x1), Y(y1), X(x2), Y(y2), colour); }
  void FBx(double x1, double y1, double x2, double y2, int c = -1) {
    sc.FillBox(X(x1), Y(y1), X(x2), Y(y2), c < 0 ? colour : c);
  }
  void Glyph(int index, double dx = 0, double dy = 0) {
    s.maps.pen = TurtlePen{x + dx, y + dy, colour, 0};
    TurtleDraw(sc, s.maps.pen, s.maps.glyphs[index]);
  }
  // Three overlapping puffs on a flat base.
  void Cloud(bool filled) {
    Circ(-5, 0, 4);
    Circ(1, -2, 5);
    Circ(6, 0, 4);
    Ln(-9, 3, 10, 3);
    if (filled) {
      Fill(-5, 0);
      Fill(1, -2);
      Fill(6, 0);
      Fill(0, 2);
    }
  }
  // The vehicles' chassis: floor, tail and two wheels; leaves the pen at the
  // front bottom corner, where the body outline starts.
  void Chassis() {
    Ln(-12, 0, 6, 0);
    Ln(-12, 0, -12, -4);
    Circ(-8, 2, 1);
    Circ(2, 2, 1);
    s.maps.pen = TurtlePen{x + 6, y, colour, 0};
  }
};

const char* const kCarBody = "u6l2r2d2l9h1r2fg3r5e3";

}  // namespace

namespace {

void DrawSymbolPicture(Station& s, char code, double course, double speed, double x, double y,
                       int colour, int size) {
  MapState& m = s.maps;
  // Built in place: the label is set for every symbol drawn.
  s.core.traceLabel.assign("DrawSymbol=").append(1, code).append("  CSE,SPD=");
  s.core.traceLabel.append(text::Str(course)).append(text::Str(speed));
  pf::Screen& sc = s.pf.screen;

  if (code == 'l') {
    // Area object: (course, speed) = (y1, x1), (x, y) = (x2, y2), colour =
    // 10 x colour + type, size = corridor width in pixels.
    const double y1 = course, x1 = speed, x2 = x, y2 = y;
    const int type = ((colour % 10) + 10) % 10;
    const int c = (colour - type) / 10;
    auto P = [](double v) { return NearestPixel(v); };
    switch (type) {
      case 0: case 5: {
        const int r = P(std::fabs(x1 - x2));
        sc.Circle(P(x2), P(y2), r, c);
        if (type == 5) sc.Paint(P(x2), P(y2), c, c);
        break;
      }
      case 1: case 6:
        sc.Line(P(x1), P(y1), P(x2), P(y2), c);
        break;
      case 3: case 8:
        sc.Line(P(x1), P(y1), P(x2), P(y2), c);
        sc.Line(P(x2), P(y2), P(2 * x1 - x2), P(y2), c);
        sc.Line(P(2 * x1 - x2), P(y2), P(x1), P(y1), c);
        if (type == 8) sc.Paint(P(x1), P((y1 + y2) / 2), c, c);
        break;
      case 4:
        sc.Box(P(x1), P(y1), P(x2), P(y2), c);
        break;
      case 9:
        sc.FillBox(P(x1), P(y1), P(x2), P(y2), c);
        break;
      default:
        break;  // 2, 7: nothing
    }
    if (size != 0) {
      const double a = (x2 - x1) == 0 ? (y1 - y2 >= 0 ? kPi / 2 : -kPi / 2)
                                      : std::atan(kCorridorAspect * (y1 - y2) / (x2 - x1));
      const double dx = std::sin(a) * size * kCorridorAspect;
      const double dy = std::cos(a) * size / kCorridorAspect;
      sc.Line(P(x1 + dx), P(y1 + dy), P(x2 + dx), P(y2 + dy), c, kDashed);
      sc.Line(P(x1 - dx), P(y1 - dy), P(x2 - dx), P(y2 - dy), c, kDashed);
    }
    s.core.traceLabel = "Finished Draw Symbol";
    return;
  }

  Painter p{s, sc, x, y, colour};
  const double v = m.v > 0 ? m.v : 1;

  if ((code >= 'A' && code <= 'J') || (code >= '0' && code <= '9')) {
    int glyph;
    if (code >= 'A') {
      p.Circ(0, 0, 5, 0.75 / v);
      p.Fill(0, 0);
      glyph = code - 54;
    } else {
      p.FBx(-4, -4, 5, 3);
      glyph = code - '0';
    }
    p.Glyph(glyph, 1, 0);   // twice, a pixel apart: a bold character
    p.Glyph(glyph, 0, 0);
    s.core.traceLabel = "Finished Draw Symbol";
    return;
  }

  // The turn for symbols that follow the course: "TA" and a whole number of
  // degrees (counter-clockwise, so the negative course).
  auto turn = [course] {
    int t = static_cast<int>(std::floor(-course));
    if (t > 0 || t < -360) t = 0;
    return "TA" + text::Str(t);
  };

  switch (code) {
    case '!':  // emergency: warning triangle
      p.T("bu6f7l14e7bd3d3bd2d");
      break;
    case '"':  // rain: a solid cloud (streaks below)
      p.Cloud(true);
      break;
    case '#':  // digipeater: a star
      p.T("dg3lu3h3r3e3rf3r3g3d3lh4");
      p.Fill();
      break;
    case '$':  // sunny: the sun (rays below)
      p.Disc(0, 0, 6);
      break;
    case '%':  // DX cluster: an A-frame tower with a top hat
      p.T("bm-5,+6m+5,-12m+5,+12bm-3,-4l4bm+0,-4r2bm-1,-4nl4nr4");
      break;
    case '&':  // gateway: filled diamond
      p.T("bd5h5e5f5g5bu5");
      p.Fill();
      break;
    case '\'':  // small aircraft
      p.T(turn() + "bgd5l2dr6ul2u5r6uh2l4u3hgd3l4g2dr6");
      p.Fill();
      p.More("TA0");
      break;
    case '(':  // cloudy: cloud outline
      p.Cloud(false);
      break;
    case ')':  // hump
      p.Arc(0, 4, 9, 0, kPi);
      p.Ln(-11, 4, 11, 4);
      break;
    case '*':  // snow: an eight-armed star
      p.T("nu6nd6nl7nr7ne4nf4ng4nh4");
      break;
    case '+':  // cross
      p.FBx(-1, -6, 1, 6);
      p.FBx(-6, -1, 6, 1);
      break;
    case ',':  // a J hook
      p.T("bm+3,-6d9g2l3h2u1");
      p.T("bm+3,-6l5");
      break;
    case '-':  // house
      p.T("br3d4l8u5g2e6f6h2u9d2ng1f1");
      p.Fill();
      break;
    case '.':  // x mark
      p.Glyph(21);
      break;
    case '/':  // dot
      p.Disc(0, 0, 3);
      break;
    case ':':  // fire: a flame
      p.T("bm+0,+6l4u4e4u4f3d2e2fd5g3l3");
      p.Fill();
      break;
    case ';':  // portable: tent
      p.T("l5m+5,-10m+5,10lm-4,-9m-4,+9");
      break;
    case '<':  // advisory: pennant on a pole
      p.T("bm-3,+6u12m+9,+3m-9,+3");
      p.Fill(-1, -3);
      break;
    case '=':  // train
      p.Chassis();
      p.More(kCarBody);
      p.More("m-14,-3u3l2r6d3r6u3r2d3");
      break;
    case '>':  // car
      p.Chassis();
      p.More(kCarBody);
      p.More("m-12,-3e2r3d3u3r3f3");
      break;
    case '?':  // unknown: question mark
      p.T("bm-3,-4er4fd2gl2d2bd2d");
      break;
    case '@':  // hurricane: an eye with two spiral arms
      p.Disc(0, 0, 3);
      p.Arc(4, -1, 6, kPi / 2, kPi);
      p.Arc(-4, 1, 6, 3 * kPi / 2, 2 * kPi);
      break;
    case 'K':  // school: building with a flag
      p.T("bm-6,+6u7e6f6d7l12");
      p.T("bm+0,-7u3r4g1h1l3");
      p.T("bm-2,+6u4r4d4");
      break;
    case 'L':  // lighthouse: tapered tower with a lamp and beams
      p.T("bm-4,+7m+2,-10r4m+2,+10l8");
      p.T("bm-2,-3r4u2l4d2");
      p.T("bm+3,-4nm+7,-3nm+7,+1bl6nm-7,-3m-7,+1");
      break;
    case 'M':  // a computer screen on its stand
      p.T("bm-6,-6r12d8l12u8");
      p.T("bm+0,+2d3bm-3,0r6");
      break;
    case 'N':  // buoy
      p.Circ(0, 1, 4);
      p.Ln(0, -3, 0, -8);
      p.Ln(-2, -8, 2, -8);
      p.Ln(-8, 6, -4, 5);
      p.Ln(4, 5, 8, 6);
      break;
    case 'O':  // balloon
      p.Disc(0, -3, 5);
      p.Ln(-4, 0, -1, 5);
      p.Ln(4, 0, 1, 5);
      p.FBx(-1, 5, 1, 7);
      break;
    case 'P':  // police car
      p.Chassis();
      p.More(kCarBody);
      p.More("m-12,-3e2r3d3u3r3f3");
      p.More("c9l12dr12dl12");
      break;
    case 'Q':  // quake: a seismograph trace
      p.T("bm-11,0r3m+2,-5m+3,+10m+3,-10m+3,+10m+2,-5r3");
      break;
    case 'R':  // recreational vehicle: a tall box body with a window
      p.Chassis();
      p.More(kCarBody);
      p.More("m-14,-3u2r14f3d2");
      p.T("bm-8,-8r3d2l3u2");
      break;
    case 'S':  // shuttle / orbiting
      p.T("bm+0,-8f3d8f2l10e2u8e3");
      p.Fill(0, 0);
      break;
    case 'T':  // thunderstorm: cloud and a lightning bolt (rain below)
      p.Cloud(false);
      p.Ln(1, 3, -2, 8);
      p.Ln(-2, 8, 2, 8);
      p.Ln(2, 8, -1, 13);
      break;
    case 'U':  // bus: a long body with windows
      p.Chassis();
      p.More("u8l18d8");
      p.T("bm-10,-6r3d2l3u2br5r3d2l3u2br5r3d2l3u2");
      break;
    case 'V':  // VORTAC: a hexagon around a dot
      p.T("bm-3,-5r6m+3,+5m-3,+5l6m-3,-5m+3,-5");
      p.Disc(0, 0, 1);
      break;
    case 'W':  // NWS site
      p.Disc(0, 0, 5);
      p.Circ(0, 0, 8);
      break;
    case 'X':  // helicopter: body, tail, rotor
      p.Circ(-2, 0, 4);
      p.Fill(-2, 0);
      p.Ln(2, -1, 10, -2);
      p.Ln(10, -4, 10, 0);
      p.Ln(-9, -5, 5, -5);
      p.Ln(-2, -5, -2, -3);
      break;
    case 'Y':  // sailboat
      p.T("bm-7,+3r14g3l8h3");
      p.T("bm+0,+3u12m+6,+10l6");
      p.Fill(2, 0);
      break;
    case 'Z':  // as the aircraft group: a turned box
      p.T(turn() + "bdl2u4r4d4l2");
      p.Fill();
      p.More("TA0");
      break;
    case '[':  // BBS: filled box
      p.T("bd4l5u8r10d8l5bu4");
      p.Fill();
      break;
    case '\\':  // DF: small triangle with a ring
      p.T("bu5f5l10e5");
      p.Circ(0, 2, 2);
      break;
    case ']':  // mailbox: box with an x
      p.T("bd4l5u8r10d8l5bu4");
      p.Glyph(21);
      break;
    case '^':  // large aircraft
      p.T(turn() + "bg2d5g2m+4,-2m+4,2h2u5f4u3h5u2h1g1d2g5d3e4");
      p.Fill();
      p.More("TA0");
      break;
    case '_':  // weather station
      p.Disc(0, 0, 6);
      break;
    case '`':  // dish antenna
      p.Arc(0, -3, 7, kPi, 2 * kPi);
      p.Ln(-7, -3, 7, -3);
      p.Ln(0, -3, 0, -9);
      p.Ln(0, 4, -4, 8);
      p.Ln(0, 4, 4, 8);
      break;
    case 'a':  // ambulance
      p.Chassis();
      p.More(kCarBody);
      p.More("m-14,-2u3rd3u3r4d3u3r4d3u3r2f3");
      p.More("c12bll11dr11");
      break;
    case 'b':  // bicycle: two wheels and a frame of lines
      p.Circ(-6, 2, 3);
      p.Circ(6, 2, 3);
      p.Ln(-6, 2, -1, -3);
      p.Ln(-1, -3, 5, -3);
      p.Ln(5, -3, 6, 2);
      p.Ln(-1, -3, 0, 2);
      p.Ln(0, 2, -6, 2);
      p.Ln(5, -3, 4, -6);
      p.Ln(-2, -5, 0, -5);
      break;
    case 'c':  // command post: a square flag on a pole
      p.T("bm-4,+7u14r9d5l9");
      p.Fill(0, -5);
      break;
    case 'd':  // fire department: a building with a flame inside
      p.T("bm-7,+6u9e7f7d9l14");
      p.T("bm+0,+5l2u2e2u2f2d2g2");
      break;
    case 'e':  // sleet: cloud outline with pellets (streaks below)
      p.Cloud(false);
      p.Disc(-4, 0, 1);
      p.Disc(3, -1, 1);
      break;
    case 'f':  // fire truck
      p.Chassis();
      p.More(kCarBody);
      p.More("ru4r2f2d2l4u2");
      p.Ln(6, 0, 9, 0);
      p.Ln(9, 0, 9, -4);
      p.Circ(8, 2, 1);
      p.More("c12bm-4,-4l13dr13dl13");
      break;
    case 'g':  // gale: two pennants on a pole
      p.T("bm-5,+7u14r10g3l7br7g3l7");
      break;
    case 'h':  // hospital: box with a cross
      p.Bx(-7, -6, 7, 6);
      p.FBx(-1, -4, 1, 4);
      p.FBx(-4, -1, 4, 1);
      break;
    case 'i':  // island: a mound with a palm
      p.Arc(0, 5, 8, 0, kPi);
      p.Ln(-9, 5, 9, 5);
      p.Ln(0, 0, 1, -7);
      p.T("bm+1,-7nm-5,+2nm+5,+2nm-3,-2m+3,-2");
      break;
    case 'j':  // jeep
      p.Chassis();
      p.More(kCarBody);
      p.More("m-14,-3u3r5f3");
      break;
    case 'k':  // truck
      p.Chassis();
      p.More(kCarBody);
      p.More("ru4r2f2d2l4u2");
      p.Ln(6, 0, 9, 0);
      p.Ln(9, 0, 9, -4);
      p.Circ(8, 2, 1);
      break;
    case 'm':  // mile post: a post with a sign
      p.T("bm-1,+7u8r2d8");
      p.T("bm-6,-1u6r12d6l12");
      break;
    case 'n':  // a filled triangle
      p.T("bu5f6l12e6");
      p.Fill(0, 0);
      break;
    case 'o':  // circle
      p.Circ(0, 0, 7);
      break;
    case 'p':  // partly cloudy: cloud outline (rays below)
      p.Cloud(false);
      break;
    case 'q':  // grid square
      p.Bx(-6, -5, 6, 5);
      p.Ln(0, -5, 0, 5);
      p.Ln(-6, 0, 6, 0);
      break;
    case 'r':  // antenna: mast with waves
      p.T("bm+0,-7d14bm-4,0m+4,-8m+4,+8");
      p.Arc(0, -7, 5, -kPi / 4, kPi / 4);
      p.Arc(0, -7, 5, 3 * kPi / 4, 5 * kPi / 4);
      break;
    case 's':  // power boat: hull and cabin
      p.T("bm-9,0r18g4l10h4");
      p.Fill(0, 1);
      p.T("bm+1,0u4r5d4");
      break;
    case 't':  // tornado: a funnel of shortening strokes
      p.T("bm-8,-6r16bm-2,+3l12bm+2,+3r8bm-2,+3l4bm+1,+2r2");
      break;
    case 'u':  // a bold U
      p.T("bm-4,-5d8f2r4e2u8");
      p.T("bm-3,-5d8f1r3e1u8");
      break;
    case 'v':  // van
      p.Chassis();
      p.More(kCarBody);
      p.More("m-14,-2u3rd3u3r4d3u3r4d3u3r2f3");
      break;
    case 'w':  // flooding: wavy water
      p.T("bm-9,-4e2f2e2f2e2f2e2f2e1");
      p.T("bm-9,0e2f2e2f2e2f2e2f2e1");
      p.T("bm-9,+4e2f2e2f2e2f2e2f2e1");
      break;
    case 'x':  // X-window station: diamond
      p.T("bd5h5e5f5g5bu5");
      break;
    case 'y':  // house with a yagi
      p.T("be3d4l8u5g2e6f6h2u7r4l7g1e2bd2bre2bd2bre2");
      p.Fill();
      break;
    case 'z':  // Z
      p.T("bm-5,-5r10g10r10");
      break;
    case '{':  // fog: banks of horizontal strokes
      p.Ln(-9, -4, 9, -4);
      p.Ln(-9, -1, 9, -1, -1, 0xF0F0);
      p.Ln(-9, 2, 9, 2);
      p.Ln(-9, 5, 9, 5, -1, 0xF0F0);
      break;
    case '}':  // crossroads: diamond with a plus
      p.T("bd5h5e5f5g5bu5");
      p.Glyph(10);
      break;
    default:
      break;  // no program: only the pen dot
  }

  sc.PSet(p.X(0), p.Y(0), colour);   // the pen dot at the centre

  // Weather additions: sun rays, rain streaks.
  if (code == '$' || code == 'p') {
    const int X = p.X(0), Y = p.Y(0);
    sc.Circle(X, Y, 11, 14, 3.1, 2 * kPi);
    sc.Line(X - 22, Y, X - 14, Y, 14);
    sc.Line(X + 14, Y, X + 22, Y, 14);
    sc.Line(X - 16, Y + 12, X - 11, Y + 7, 14);
    sc.Line(X + 16, Y + 12, X + 11, Y + 7, 14);
    sc.Line(X, Y + 16, X, Y + 10, 14);
  }
  if (code == '"' || code == 'e' || code == 'T') {
    for (int d = -24; d <= 24; d += 8) p.Ln(d, 6, d + 4, 10);
  }
  s.core.traceLabel = "Finished Draw Symbol";
}

}  // namespace

void DrawSymbol(Station& s, char code, double course, double speed, double x, double y, int colour,
                int size) {
  MapState& m = s.maps;
  if (m.glyphs[0].empty()) InitGlyphs(m);
  pf::Screen& sc = s.pf.screen;
  // Area objects flood their shapes without bounds: always drawn.
  if (code == 'l' || sc.referenceDrawing || sc.Recording()) {
    DrawSymbolPicture(s, code, course, speed, x, y, colour, size);
    return;
  }
  // The call exactly, with what else the picture depends on.
  MapState::SymbolStamps::Call key{};
  auto bits = [](double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
  };
  key[0] = bits(course), key[1] = bits(speed), key[2] = bits(x), key[3] = bits(y), key[4] = bits(m.v);
  key[5] = static_cast<uint32_t>(colour) | static_cast<uint64_t>(static_cast<uint32_t>(size)) << 32;
  key[6] = static_cast<uint32_t>(sc.Height()) | static_cast<uint64_t>(sc.Mode()) << 32;
  key[7] = static_cast<unsigned char>(code) | static_cast<uint64_t>(sc.TextRows()) << 8;
  const MapState::SymbolStamps::Entry* found = m.symbolStamps.Find(key);
  if (found && sc.PutStamp(found->stamp)) {
    m.pen = found->pen;
    s.core.traceLabel = "Finished Draw Symbol";
    ++m.symbolStampsPut;
    return;
  }
  MapState::SymbolStamps::Entry made;
  made.call = key;
  sc.BeginStamp();
  DrawSymbolPicture(s, code, course, speed, x, y, colour, size);
  if (sc.EndStamp(made.stamp) && sc.PutStamp(made.stamp)) {
    made.pen = m.pen;
    m.symbolStamps.Add(std::move(made));
    return;
  }
  DrawSymbolPicture(s, code, course, speed, x, y, colour, size);
}

void DrawOverlay(Station& s, char overlay, double x, double y) {
  if (!((overlay >= 'A' && overlay <= 'Z') || (overlay >= '0' && overlay <= '9'))) return;
  pf::Screen& sc = s.pf.screen;
  const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
  if (const pf::PcFont* font = pf::PcFont8()) {
    // The character of the 8x8 face over the symbol's centre, white on a
    // black edge so it reads on every symbol colour.
    const uint8_t* rows = font->Glyph(static_cast<unsigned char>(overlay));
    for (int pass = 0; pass < 2; ++pass) {
      for (int r = 0; r < font->height; ++r)
        for (int c = 0; c < 8; ++c) {
          if (!(rows[r] & (0x80 >> c))) continue;
          const int px = cx - 4 + c, py = cy - 4 + r;
          if (pass == 0) {
            for (int d = 0; d < 4; ++d) sc.PSet(px + (d == 0) - (d == 1), py + (d == 2) - (d == 3), 0);
          } else {
            sc.PSet(px, py, 15);
          }
        }
    }
    return;
  }
  // Without the PC faces, the map glyphs (digits and A-J).
  int glyph = overlay <= '9' ? overlay - '0' : (overlay <= 'J' ? overlay - 54 : -1);
  if (glyph < 0) return;
  if (s.maps.glyphs[0].empty()) InitGlyphs(s.maps);
  s.maps.pen = TurtlePen{x, y, 15, 0};
  TurtleDraw(sc, s.maps.pen, s.maps.glyphs[static_cast<size_t>(glyph)]);
}
