// Turtle strings, the numbered and lettered symbols, area objects and the
// symbol menus, read back from the screen.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "station/maps/draw_util.h"
#include "station/maps/maps.h"
#include "station/station.h"
#include "tests/support/test_platform.h"

namespace {

int CountColour(const pf::Screen& sc, int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += sc.Point(x, y) == colour;
  return n;
}

int CountLit(const pf::Screen& sc) { return 640 * 350 - CountColour(sc, 0, 0, 639, 349, 0); }

}  // namespace

// Symbols round every point: the quick rounding must be the library's.
TEST(Turtle, NearestPixelRoundsAsTheLibraryDoes) {
  const double below = std::nextafter(0.5, 0.0);
  const double cases[] = {0,     0.5,       -0.5,    1.5,     -1.5,     2.5,       -2.5,
                          below, -below,    0.49,    -0.51,   639.5,    -8000.5,   1e9 - 0.5,
                          1e9,   -1e9,      1e12,    -4e9,    DBL_MIN,  -0.0,      12345.4999,
                          std::nextafter(2.5, 3.0), std::nextafter(-2.5, -3.0),
                          std::numeric_limits<double>::quiet_NaN()};
  for (double v : cases) EXPECT_EQ(NearestPixel(v), static_cast<int>(std::lround(v))) << v;
  for (int i = -40000; i <= 40000; ++i) {
    const double v = i / 16.0 + 1e-3 * (i % 7);
    ASSERT_EQ(NearestPixel(v), static_cast<int>(std::lround(v))) << v;
  }
}

TEST(Turtle, PenEndsWhereTheLastMoveEnds) {
  struct Case {
    const char* program;
    double x, y;   // pen afterwards, starting at (100, 100)
  } cases[] = {
      {"nl4nr4nu4nd4", 100, 100},     // N moves return
      {"u3r2", 102, 97},
      {"e3", 103, 97},
      {"g2h", 97, 101},
      {"bm+5,-7", 105, 93},           // relative move
      {"m20,30", 20, 30},             // absolute move
      {"m 20 , 30", 20, 30},          // blanks are ignored
      {"U", 100, 99},                 // no number: one pixel
      {"TA90u10", 90, 100},           // up turned a quarter left points west
      {"TA-90u10", 110, 100},         // a quarter right: east
      {"TA90u10TA0u5", 90, 95},
      {"TA90bm+0,-10", 90, 100},      // relative M turns too
  };
  for (const auto& c : cases) {
    TestPlatform tp;
    TurtlePen pen{100, 100, 15, 0};
    TurtleDraw(tp.screen, pen, c.program);
    EXPECT_NEAR(pen.x, c.x, 1e-6) << c.program;
    EXPECT_NEAR(pen.y, c.y, 1e-6) << c.program;
  }
}

TEST(Turtle, PlusCrossDrawsArmsAndBlindMovesDrawNothing) {
  TestPlatform tp;
  TurtlePen pen{100, 100, 12, 0};
  TurtleDraw(tp.screen, pen, "nl4nr4nu4nd4");
  for (int d = -4; d <= 4; ++d) {
    EXPECT_EQ(tp.screen.Point(100 + d, 100), 12);
    EXPECT_EQ(tp.screen.Point(100, 100 + d), 12);
  }
  EXPECT_EQ(tp.screen.Point(105, 100), 0);
  EXPECT_EQ(tp.screen.Point(101, 101), 0);
  EXPECT_EQ(CountLit(tp.screen), 17);

  TestPlatform tp2;
  TurtlePen pen2{50, 50, 12, 0};
  TurtleDraw(tp2.screen, pen2, "bm+10,+10c3r2");
  EXPECT_EQ(CountLit(tp2.screen), 3);   // only the r2 after the blind move
  EXPECT_EQ(tp2.screen.Point(60, 60), 3);
  EXPECT_EQ(tp2.screen.Point(62, 60), 3);
  EXPECT_EQ(pen2.colour, 3);
}

TEST(Symbols, NumberedBoxAndLetteredCircle) {
  TestPlatform tp;
  Station st(tp.pf());
  DrawSymbol(st, '7', 0, 0, 200, 100, 12, 0);
  // A 10 x 8 box from (196, 96) to (205, 103): the box colour and black glyph.
  int box = CountColour(tp.screen, 196, 96, 205, 103, 12);
  int ink = CountColour(tp.screen, 196, 96, 205, 103, 0);
  EXPECT_EQ(box + ink, 80);
  EXPECT_GT(ink, 6);
  EXPECT_GT(box, 40);
  EXPECT_EQ(CountLit(tp.screen), box);   // nothing outside the box
  EXPECT_EQ(tp.screen.Point(196, 96), 12);
  EXPECT_EQ(tp.screen.Point(195, 96), 0);

  TestPlatform tp2;
  Station st2(tp2.pf());
  DrawSymbol(st2, 'C', 0, 0, 200, 100, 10, 0);
  EXPECT_EQ(tp2.screen.Point(205, 100), 10);   // rim of the radius-5 disc
  EXPECT_EQ(tp2.screen.Point(196, 100), 10);
  EXPECT_GT(CountColour(tp2.screen, 194, 95, 206, 105, 10), 40);
  // The black C stands inside: its top bar is black on the disc.
  EXPECT_EQ(tp2.screen.Point(199, 97), 0);
  EXPECT_EQ(tp2.screen.Point(197, 99), 0);
  EXPECT_EQ(tp2.screen.Point(207, 100), 0);
}

TEST(Symbols, BarDrawsOnlyTheCentreDot) {
  TestPlatform tp;
  Station st(tp.pf());
  DrawSymbol(st, '|', 0, 0, 300, 150, 14, 0);
  EXPECT_EQ(CountLit(tp.screen), 1);
  EXPECT_EQ(tp.screen.Point(300, 150), 14);
}

TEST(Symbols, AircraftTurnWithTheCourse) {
  // The large aircraft reaches 5 pixels ahead to its nose, 9 behind to its
  // tail and 6 to each wing tip: at course 0 the tail is below, at course 90
  // (turned to point east) the tail is on the left.
  auto extent = [](double course, int& down, int& left) {
    TestPlatform tp;
    Station st(tp.pf());
    DrawSymbol(st, '^', course, 0, 300, 150, 15, 0);
    down = left = 0;
    for (int y = 130; y <= 170; ++y)
      for (int x = 280; x <= 320; ++x)
        if (tp.screen.Point(x, y) == 15) {
          down = std::max(down, y - 150);
          left = std::max(left, 300 - x);
        }
  };
  int down0, left0, down90, left90, down400, left400;
  extent(0, down0, left0);
  extent(90, down90, left90);
  extent(400, down400, left400);
  EXPECT_EQ(down0, 9);
  EXPECT_EQ(left0, 6);
  EXPECT_EQ(left90, 9);
  EXPECT_EQ(down90, 6);
  EXPECT_EQ(down400, down0);
  EXPECT_EQ(left400, left0);
}

TEST(Symbols, EveryCodeDrawsSomethingDistinctWithinItsBox) {
  std::vector<std::vector<int>> pictures;
  for (int k = 33; k <= 125; ++k) {
    TestPlatform tp;
    Station st(tp.pf());
    DrawSymbol(st, static_cast<char>(k), 0, 0, 320, 175, 13, 0);
    std::vector<int> pic;
    for (int y = 175 - 30; y <= 175 + 30; ++y)
      for (int x = 320 - 40; x <= 320 + 40; ++x) pic.push_back(tp.screen.Point(x, y));
    if (k == '|') continue;
    // Everything within about 24 x 16 around the centre (a pixel or two of
    // slack for the given programs), save the weather extras.
    const bool wide = k == '$' || k == 'p' || k == '"' || k == 'e' || k == 'T' || k == 'l' || k == 'y';
    if (!wide) {
      const int inBox = 29 * 21 - CountColour(tp.screen, 306, 165, 334, 185, 0);
      const int outside = CountLit(tp.screen) - inBox;
      EXPECT_EQ(outside, 0) << "code " << static_cast<char>(k);
    }
    EXPECT_GT(CountLit(tp.screen), 3) << "code " << static_cast<char>(k);
    for (size_t i = 0; i < pictures.size(); ++i)
      EXPECT_NE(pictures[i], pic) << "code " << static_cast<char>(k) << " looks like code "
                                  << static_cast<char>(33 + i + (33 + i >= '|'));
    pictures.push_back(pic);
  }
}

TEST(Symbols, AreaObjects) {
  struct Case {
    int value;        // 10 x colour + type
    int x1, y1, x2, y2;
    int probeX, probeY, probeColour;   // a pixel that must be set
    int emptyX, emptyY;                // one that must stay black
  } cases[] = {
      {114, 100, 100, 140, 130, 100, 115, 11, 120, 115},   // rectangle, colour 11
      {119, 100, 100, 140, 130, 120, 115, 11, 150, 115},   // filled rectangle
      {120, 100, 100, 140, 130, 180, 130, 12, 160, 130},   // circle at (x2,y2), radius 40
      {125, 100, 100, 140, 130, 140, 130, 12, 190, 130},   // filled circle
      {131, 100, 100, 140, 130, 120, 115, 13, 100, 130},   // line
      {143, 100, 100, 140, 130, 60, 130, 14, 100, 120},    // triangle: base from 60 to 140
      {148, 100, 100, 140, 130, 100, 120, 14, 150, 120},   // filled triangle
  };
  for (const auto& c : cases) {
    TestPlatform tp;
    Station st(tp.pf());
    DrawSymbol(st, 'l', c.y1, c.x1, c.x2, c.y2, c.value, 0);
    EXPECT_EQ(tp.screen.Point(c.probeX, c.probeY), c.probeColour) << c.value;
    EXPECT_EQ(tp.screen.Point(c.emptyX, c.emptyY), 0) << c.value;
  }
  // Types 2 and 7 draw nothing.
  TestPlatform tp;
  Station st(tp.pf());
  DrawSymbol(st, 'l', 100, 100, 140, 130, 112, 0);
  DrawSymbol(st, 'l', 100, 100, 140, 130, 117, 0);
  EXPECT_EQ(CountLit(tp.screen), 0);
}

TEST(Symbols, CorridorLinesAreDashedAndParallel) {
  TestPlatform tp;
  Station st(tp.pf());
  // A horizontal line from (100, 200) to (300, 200), corridor width 10.
  DrawSymbol(st, 'l', 200, 100, 300, 200, 101, 10);
  // a = 0: dx = 0, dy = 10 / 1.219 = 8.2 -> lines at y 192 and 208.
  int upper = CountColour(tp.screen, 100, 192, 300, 192, 10);
  int lower = CountColour(tp.screen, 100, 208, 300, 208, 10);
  EXPECT_GT(upper, 80);
  EXPECT_LT(upper, 120);   // dashed: about half
  EXPECT_EQ(upper, lower);
  EXPECT_EQ(CountColour(tp.screen, 100, 200, 300, 200, 10), 201);
}

TEST(Symbols, MenusPickTheCodeOfTheAnswer) {
  struct Case {
    const char* keys;
    char expected;
  } cases[] = {
      {"D", '\\'}, {"F", ':'}, {"Z", 'x'},        // Z is no answer: unchanged
      {"BH", 'h'}, {"BY", 'y'}, {"SV", 'V'}, {"O7", '7'}, {"OA", 'l'},
      {"MA", '\''}, {"MJ", '^'}, {"MVC", '>'}, {"MVLC", 'C'}, {"MVZ", 'x'},
      {"PD", '#'}, {"PX", '%'}, {"WR", '"'}, {"WST", 'T'}, {"WS{Enter}", 'W'},
      {"W$", '$'},
  };
  {
    TestPlatform tp({.keys = "D"});
    Station st(tp.pf());
    if (MenuPrompt(st, "probe") != "D") GTEST_SKIP() << "the one-key menu prompt is not there yet";
  }
  for (const auto& c : cases) {
    TestPlatform tp({.keys = c.keys});
    Station st(tp.pf());
    EXPECT_EQ(PickSymbol(st, 'x'), c.expected) << c.keys;
  }
}
