// The screen: modes and pages per adapter, palette, text grid, each drawing
// primitive read back through Point, PNG snapshots and the PC fonts.
#include "platform/screen.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/font.h"
#include "tests/support/test_platform.h"

using pf::AdapterCaps;
using pf::GraphicsMode;
using pf::Screen;

TEST(ScreenModes, EachAdapterAcceptsOnlyWhatItHas) {
  struct Case {
    const char* name;
    AdapterCaps caps;
    // What each call below should answer on that adapter: the 350-line mode, the 16-colour
    // 200-line mode, 43 rows and a second page.
    bool m350, m200, rows43, page2;
  };
  // An ability can fail through the mode as well as through its own flag. Without the 350-line
  // mode 43 rows are refused although rows43 is left at its default, and the two-colour adapter
  // has no second page although secondPage is untouched.
  const Case cases[] = {
      {"full", {}, true, true, true, true},
      {"no 350 lines", {.mode640x350 = false}, false, true, false, true},
      {"two-colour only", {.mode640x350 = false, .mode640x200 = false}, false, false, false, false},
      {"no 43 rows", {.rows43 = false}, true, true, false, true},
      {"one page", {.secondPage = false}, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s(c.caps);
    // The order of calls matters: rows and pages are tried while the screen is in the best mode
    // the adapter has, before the 200-line modes are set. A refused SetMode leaves the screen in
    // the mode it started in.
    EXPECT_EQ(s.SetMode(GraphicsMode::k640x350x16), c.m350);
    if (c.m350) {
      EXPECT_EQ(s.Height(), 350);
    }
    EXPECT_EQ(s.SetTextRows(43), c.rows43);
    EXPECT_EQ(s.TextRows(), c.rows43 ? 43 : 25);
    EXPECT_EQ(s.SetPages(1, 0), c.page2);
    // A refused SetPages leaves drawing on page 0.
    EXPECT_EQ(s.DrawPage(), c.page2 ? 1 : 0);
    EXPECT_EQ(s.SetMode(GraphicsMode::k640x200x16), c.m200);
    EXPECT_TRUE(s.SetMode(GraphicsMode::k640x200x2));  // every adapter has it
    EXPECT_EQ(s.Height(), 200);
    EXPECT_FALSE(s.SetPages(0, 1));  // the two-colour mode has one page
    EXPECT_FALSE(s.SetTextRows(43));
  }
}

TEST(ScreenModes, WeakAdapterStartsInItsBestMode) {
  EXPECT_EQ(Screen({.mode640x350 = false}).Mode(), GraphicsMode::k640x200x16);
  EXPECT_EQ(Screen({.mode640x350 = false, .mode640x200 = false}).Mode(), GraphicsMode::k640x200x2);
  EXPECT_EQ(Screen({.mode640x350 = false}).Height(), 200);
}

// The cell height is the mode's lines divided by the rows, rounded down: 350 / 25 = 14, 350 / 43 =
// 8 with 6 lines left over, 200 / 25 = 8. The change of mode also takes the rows from 43 back to
// 25.
TEST(ScreenModes, CellHeightFollowsRowsAndLines) {
  Screen s;
  EXPECT_EQ(s.CellHeight(), 14);
  ASSERT_TRUE(s.SetTextRows(43));
  EXPECT_EQ(s.CellHeight(), 8);
  ASSERT_TRUE(s.SetMode(GraphicsMode::k640x200x16));
  EXPECT_EQ(s.TextRows(), 25);
  EXPECT_EQ(s.CellHeight(), 8);
}

TEST(ScreenPages, DrawingAndVisiblePagesAreSeparate) {
  Screen s;
  // The first argument is the page drawn on, the second the page shown. Point and RowText read the
  // drawing page, while VisibleRowText and VisibleRgb read the shown one.
  ASSERT_TRUE(s.SetPages(1, 0));
  s.PSet(5, 5, 12);
  s.PrintAt(3, 1, "HIDDEN");
  EXPECT_EQ(s.Point(5, 5), 12);
  EXPECT_EQ(s.RowText(3).substr(0, 6), "HIDDEN");
  EXPECT_EQ(s.VisibleRowText(3).substr(0, 6), "      ");
  // VisibleRgb holds three bytes a pixel, row after row, so this is the red byte of pixel (5, 5).
  // Red is 0xFF in colour 12 and 0 in black, which makes it enough to tell the two apart.
  EXPECT_EQ(s.VisibleRgb()[(5 * 640 + 5) * 3], 0);
  ASSERT_TRUE(s.SetPages(0, 1));
  EXPECT_EQ(s.Point(5, 5), 0);
  EXPECT_EQ(s.VisibleRowText(3).substr(0, 6), "HIDDEN");
  auto rgb = s.VisibleRgb();
  EXPECT_EQ(rgb[(5 * 640 + 5) * 3], 0xFF);  // light red
}

TEST(ScreenPalette, DefaultsAndRegisterChanges) {
  Screen s;
  struct Case {
    int index;
    std::array<uint8_t, 3> rgb;
  };
  const Case defaults[] = {{0, {0, 0, 0}},          {1, {0, 0, 0xAA}},     {6, {0xAA, 0x55, 0}},
                           {7, {0xAA, 0xAA, 0xAA}}, {9, {0x55, 0x55, 0xFF}}, {10, {0x55, 0xFF, 0x55}},
                           {12, {0xFF, 0x55, 0x55}}, {13, {0xFF, 0x55, 0xFF}}, {14, {0xFF, 0xFF, 0x55}},
                           {15, {0xFF, 0xFF, 0xFF}}};
  for (const Case& c : defaults) EXPECT_EQ(s.PaletteRgb(c.index), c.rgb) << c.index;
  uint64_t g = s.Generation();
  // By default index 6 shows brown (0xAA, 0x55, 0), not colour value 6, so writing 6 into register
  // 6 is a real change.
  s.SetPalette(6, 6);  // register 6 := colour value 6, a dark yellow
  EXPECT_EQ(s.PaletteRgb(6), (std::array<uint8_t, 3>{0xAA, 0xAA, 0}));
  EXPECT_GT(s.Generation(), g);
  s.FillBox(0, 0, 1, 1, 6);
  // The green byte of pixel (0, 0): 0xAA with the new register value, 0x55 with the default.
  EXPECT_EQ(s.VisibleRgb()[1], 0xAA);
}

TEST(ScreenText, PrintKeepsCharactersAndColoursPerCell) {
  Screen s;
  s.SetTextColour(14, 1);
  s.PrintAt(2, 78, "ABCDE");  // the part past column 80 is dropped
  // Columns count from 1 and string positions from 0, so column 78 is position 77. A, B and C land
  // in columns 78 to 80.
  EXPECT_EQ(s.RowText(2).substr(77), "ABC");
  EXPECT_EQ(s.RowText(2).size(), 80u);
  // The cursor rests one past the last column after a full row; it does not wrap to the next one.
  EXPECT_EQ(s.CursorCol(), 81);
  pf::TextCell c = s.Cell(2, 79);
  EXPECT_EQ(c.ch, 'B');
  EXPECT_EQ(c.fg, 14);
  EXPECT_EQ(c.bg, 1);
  s.Locate(5, 10);
  // With no second argument the background goes back to 0, which the cell at (5, 10) and the later
  // Clear both show.
  s.SetTextColour(15);
  s.Print("X");
  s.Print("Y");
  EXPECT_EQ(s.RowText(5).substr(9, 2), "XY");
  EXPECT_EQ(s.Cell(5, 10).bg, 0);
  // The cell background is painted under the character.
  EXPECT_EQ(s.Point(78 * 8, 14), 1);
  s.Clear();
  EXPECT_EQ(s.RowText(2), std::string(80, ' '));
  EXPECT_EQ(s.Point(78 * 8, 14), 0);
}

TEST(ScreenText, RowsFollowTextRows) {
  Screen s;
  ASSERT_TRUE(s.SetTextRows(43));
  s.PrintAt(43, 1, "LAST");
  EXPECT_EQ(s.RowText(43).substr(0, 4), "LAST");
  s.SetTextColour(0, 4);
  // A blank has no ink, so the whole cell takes the background colour 4, up to its top left pixel.
  s.PrintAt(43, 1, " ");
  EXPECT_EQ(s.Point(0, 42 * 8), 4);  // row 43 starts at pixel line 336
}

TEST(ScreenDraw, PointOutsideIsMinusOneAndPSetClips) {
  Screen s;
  s.PSet(-1, 0, 5);
  s.PSet(640, 0, 5);
  s.PSet(0, 350, 5);
  EXPECT_EQ(s.Point(-1, 0), -1);
  EXPECT_EQ(s.Point(0, 350), -1);
  // The last pixel inside the picture; the three PSet calls beyond the edges must not have wrapped
  // round or moved onto it.
  EXPECT_EQ(s.Point(639, 349), 0);
  ASSERT_TRUE(s.SetMode(GraphicsMode::k640x200x16));
  EXPECT_EQ(s.Point(0, 200), -1);
}

TEST(ScreenDraw, LineFollowsItsDashPattern) {
  Screen s;
  // The pattern is read from its highest bit, one bit a pixel, and starts again after 16. Pixels
  // 10 to 13 are lit, 14 to 17 are not, and the 32 pixels of this line use the pattern twice.
  s.Line(10, 20, 41, 20, 9, 0xF0F0);  // 4 on, 4 off
  for (int x = 10; x <= 41; ++x) {
    bool on = ((x - 10) / 4) % 2 == 0;
    EXPECT_EQ(s.Point(x, 20), on ? 9 : 0) << x;
  }
  // Dash gaps leave what was there.
  s.FillBox(0, 30, 20, 30, 2);
  // Only the top bit is set, so just the first of these 16 pixels is drawn. Pixel 16 lies past the
  // line's end and keeps the fill as well.
  s.Line(0, 30, 15, 30, 9, 0x8000);
  EXPECT_EQ(s.Point(0, 30), 9);
  EXPECT_EQ(s.Point(1, 30), 2);
  EXPECT_EQ(s.Point(15, 30), 2);
  EXPECT_EQ(s.Point(16, 30), 2);
}

TEST(ScreenDraw, LinesReachBothEndsInEveryDirection) {
  struct Case {
    int x1, y1, x2, y2;
  };
  const Case cases[] = {{0, 0, 100, 37}, {100, 37, 0, 0}, {5, 90, 5, 10}, {300, 5, 250, 200}};
  for (const Case& c : cases) {
    // A fresh black screen for each case, so the count below holds the pixels of one line only.
    Screen s;
    s.Line(c.x1, c.y1, c.x2, c.y2, 15);
    EXPECT_EQ(s.Point(c.x1, c.y1), 15);
    EXPECT_EQ(s.Point(c.x2, c.y2), 15);
    int n = 0;
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) n += s.Point(x, y) == 15;
    // A line lights one pixel for each step along its longer axis, both ends included. From (300,
    // 5) to (250, 200) that is max(50, 195) + 1 = 196; a gap or a doubled pixel would change the
    // count.
    EXPECT_EQ(n, std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1);
  }
}

TEST(ScreenDraw, BoxOutlinesAndFillBoxFills) {
  Screen s;
  s.Box(10, 10, 20, 15, 14);
  EXPECT_EQ(s.Point(10, 10), 14);
  EXPECT_EQ(s.Point(20, 15), 14);
  EXPECT_EQ(s.Point(15, 10), 14);
  EXPECT_EQ(s.Point(10, 12), 14);
  EXPECT_EQ(s.Point(15, 12), 0);
  s.FillBox(30, 40, 25, 35, 3);  // corners in any order
  EXPECT_EQ(s.Point(25, 35), 3);
  EXPECT_EQ(s.Point(27, 38), 3);
  EXPECT_EQ(s.Point(30, 40), 3);
  EXPECT_EQ(s.Point(31, 40), 0);
  s.FillBox(630, 340, 700, 400, 5);  // clipped, no crash
  EXPECT_EQ(s.Point(639, 349), 5);
}

TEST(ScreenDraw, CircleUsesTheModesAspect) {
  struct Case {
    GraphicsMode mode;
    double aspect;    // as passed
    double expectRy;  // vertical radius for radius 100
    double expectRx;
  };
  // An aspect of -1 asks for the mode's own, which makes a circle look round on a 4:3 picture: 350
  // / 640 * 4 / 3 is about 0.729, so radius 100 gives a vertical radius of 73 pixels. In 200 lines
  // it is about 42. With aspect 2 the 100 stays vertical and the horizontal radius is 100 / 2 =
  // 50.
  const Case cases[] = {
      {GraphicsMode::k640x350x16, -1, 100 * 350.0 / 640 * 4 / 3, 100},
      {GraphicsMode::k640x200x16, -1, 100 * 200.0 / 640 * 4 / 3, 100},
      {GraphicsMode::k640x350x16, 1, 100, 100},
      {GraphicsMode::k640x350x16, 2, 100, 50},  // above 1 the radius is the vertical one
  };
  for (const Case& c : cases) {
    Screen s;
    ASSERT_TRUE(s.SetMode(c.mode));
    s.Circle(300, 100, 100, 10, 0, 6.283185307179586, c.aspect);
    int rx = static_cast<int>(std::lround(c.expectRx)), ry = static_cast<int>(std::lround(c.expectRy));
    EXPECT_EQ(s.Point(300 + rx, 100), 10) << c.aspect;
    EXPECT_EQ(s.Point(300 - rx, 100), 10);
    EXPECT_EQ(s.Point(300, 100 - ry), 10);
    EXPECT_EQ(s.Point(300, 100 + ry), 10);
    EXPECT_EQ(s.Point(300, 100), 0);
    // Every lit pixel lies near the ellipse.
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < 640; ++x)
        if (s.Point(x, y) == 10) {
          double dx = (x - 300) / c.expectRx, dy = (y - 100) / c.expectRy;
          // The distance is measured in radii, so 1.0 is exactly on the ellipse. The 0.05 leaves
          // room for rounding to whole pixels: on the smallest radius here, about 42, one pixel is
          // about 0.024.
          EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 1.0, 0.05) << x << "," << y;
        }
  }
}

TEST(ScreenDraw, ArcCoversOnlyItsAngles) {
  Screen s;
  // The quarter from east to north (counter-clockwise; north is up).
  s.Circle(200, 150, 50, 12, 0, 3.14159265 / 2, 1);
  EXPECT_EQ(s.Point(250, 150), 12);
  EXPECT_EQ(s.Point(200, 100), 12);
  EXPECT_EQ(s.Point(150, 150), 0);
  EXPECT_EQ(s.Point(200, 200), 0);
  // The middle of the arc, at about 45 degrees: 50 * 0.707 rounds to 35, so the point is (235,
  // 115). Screen lines grow downwards, hence the minus for y.
  int x45 = 200 + static_cast<int>(std::lround(50 * std::cos(0.785))),
      y45 = 150 - static_cast<int>(std::lround(50 * std::sin(0.785)));
  bool near = false;
  // Rounding may put the arc one pixel to either side, so the neighbours across and up or down
  // count too.
  for (int d = -1; d <= 1; ++d) near = near || s.Point(x45 + d, y45) == 12 || s.Point(x45, y45 + d) == 12;
  EXPECT_TRUE(near);
  for (int y = 151; y < 350; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_NE(s.Point(x, y), 12) << x << "," << y;
}

TEST(ScreenDraw, PaintStopsAtTheBorderColour) {
  Screen s;
  s.Box(100, 100, 200, 150, 15);
  s.PSet(150, 125, 3);  // a dot of another colour inside gets filled over
  // The last argument is the border colour. The fill runs over any other colour, which is why the
  // dot of colour 3 does not stop it.
  s.Paint(150, 120, 4, 15);
  EXPECT_EQ(s.Point(101, 101), 4);
  EXPECT_EQ(s.Point(199, 149), 4);
  EXPECT_EQ(s.Point(150, 125), 4);
  EXPECT_EQ(s.Point(100, 100), 15);
  EXPECT_EQ(s.Point(99, 120), 0);
  EXPECT_EQ(s.Point(201, 120), 0);
  // A circle's border holds too, and so does a fill in the border colour.
  s.Circle(400, 200, 40, 9);
  s.Paint(400, 200, 9, 9);
  EXPECT_EQ(s.Point(400, 200), 9);
  EXPECT_EQ(s.Point(400 + 41, 200), 0);
  // Starting on the border does nothing.
  s.Paint(100, 100, 2, 15);
  EXPECT_EQ(s.Point(100, 100), 15);
  EXPECT_EQ(s.Point(0, 0), 0);
}

TEST(ScreenDraw, PaintFillsAnOpenScreen) {
  Screen s;
  // Nothing on this screen has the border colour 15, so the fill must reach the far corner.
  s.Paint(0, 0, 5, 15);
  EXPECT_EQ(s.Point(639, 349), 5);
}

TEST(ScreenDraw, XorPutTwiceRestores) {
  Screen s;
  // Crossing lines in all 16 colours give the XOR a mixed ground to restore; on black alone a
  // plain copy would pass the first check too.
  for (int i = 0; i < 20; ++i) s.Line(0, i, 639, 349 - i, i % 16);
  s.FillBox(50, 50, 60, 60, 7);
  Screen before = s;
  // Both corners belong to the block: 64 - 45 + 1 = 20 across and 62 - 45 + 1 = 18 down.
  pf::Image img = s.Get(45, 45, 64, 62);
  EXPECT_EQ(img.width, 20);
  EXPECT_EQ(img.height, 18);
  EXPECT_EQ(img.pixels[(55 - 45) * 20 + (55 - 45)], 7);
  s.PutXor(100, 100, img);
  // Block pixel (10, 10) came from (55, 55), inside the box of colour 7, and lands on (110, 110).
  // Putting the same block again cancels it, since a ^ 7 ^ 7 is a.
  EXPECT_EQ(s.Point(110, 110), before.Point(110, 110) ^ 7);
  s.PutXor(100, 100, img);
  // The block would reach x 649 and y 357, past the edges at 639 and 349. Both puts have to clip
  // alike, or the corner would not come back.
  s.PutXor(630, 340, img);  // clipped at the edge
  s.PutXor(630, 340, img);
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(s.Point(x, y), before.Point(x, y)) << x << "," << y;
}

TEST(ScreenDraw, TwoColourModeHasOnlyBlackAndWhite) {
  Screen s;
  ASSERT_TRUE(s.SetMode(GraphicsMode::k640x200x2));
  // Any colour but black is stored as 1 in this mode, so 12 reads back as 1 and shows as white.
  s.PSet(1, 1, 12);
  EXPECT_EQ(s.Point(1, 1), 1);
  auto rgb = s.VisibleRgb();
  EXPECT_EQ(rgb[(640 + 1) * 3], 0xFF);
  // The picture has the mode's own 200 lines; they are not stretched to a 4:3 shape.
  EXPECT_EQ(rgb.size(), 640u * 200 * 3);
}

TEST(ScreenDraw, EveryChangeBumpsTheGeneration) {
  Screen s;
  uint64_t g = s.Generation();
  s.PSet(1, 1, 1);
  EXPECT_GT(s.Generation(), g);
  g = s.Generation();
  s.PrintAt(1, 1, "A");
  EXPECT_GT(s.Generation(), g);
  g = s.Generation();
  // Reads must leave the counter alone, so that a changed value means a changed screen.
  s.Point(1, 1);
  s.RowText(1);
  EXPECT_EQ(s.Generation(), g);
}

namespace {

// Reads only as far as the PNG header, which holds the size. On a file that cannot be opened or
// parsed it gives false and leaves w and h as they were.
bool ReadPngSize(const std::string& path, int& w, int& h) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports a read error by jumping back to this point, so the jump target must be set
  // before the first read. The file and both structs are made before it and not changed
  // afterwards, so they still hold their values here and can be released.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  w = static_cast<int>(png_get_image_width(png, info));
  h = static_cast<int>(png_get_image_height(png, info));
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

}  // namespace

TEST(ScreenPng, WritesTheVisiblePicture) {
  TestPlatform tp;
  tp.screen.Circle(320, 175, 100, 14);
  std::string path = tp.dir + "/shot.png";
  ASSERT_TRUE(tp.screen.WritePng(path));
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPngSize(path, w, h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 350);
  ASSERT_TRUE(tp.screen.SetMode(GraphicsMode::k640x200x16));
  ASSERT_TRUE(tp.screen.WritePng(path));
  ASSERT_TRUE(ReadPngSize(path, w, h));
  EXPECT_EQ(h, 200);
  // A path that cannot be opened must come back as false; WritePng does not create the folders.
  EXPECT_FALSE(tp.screen.WritePng(tp.dir + "/no/such/folder/shot.png"));
}

TEST(ScreenFonts, MissingFontsNameThePackage) {
  std::string error = pf::LoadPcFontsFrom("/nonexistent-font-folder");
  EXPECT_NE(error.find("console-setup-linux"), std::string::npos) << error;
  // The text grid works with or without faces.
  Screen s;
  s.PrintAt(1, 1, "OK");
  EXPECT_EQ(s.RowText(1).substr(0, 2), "OK");
}

TEST(ScreenFonts, PcFacesDrawTextAndBoxCharacters) {
  const std::string dir = "/usr/share/consolefonts";
  // Either of the two font files is enough to run the test. With neither installed it is skipped,
  // not failed.
  if (!std::filesystem::exists(dir + "/Uni2-VGA14.psf.gz") &&
      !std::filesystem::exists(dir + "/Lat15-VGA14.psf.gz"))
    GTEST_SKIP() << "console fonts not installed";
  // LoadPcFontsFrom answers with an error text, so the empty string means that it worked.
  ASSERT_EQ(pf::LoadPcFontsFrom(dir), "");
  ASSERT_NE(pf::PcFont14(), nullptr);
  ASSERT_NE(pf::PcFont8(), nullptr);
  EXPECT_EQ(pf::PcFont14()->height, 14);
  EXPECT_EQ(pf::PcFont8()->height, 8);
  // A glyph row is one byte, one bit for each of its 8 columns, so the set bits over all rows are
  // the glyph's ink. A full block comes to 8 * 14 = 112 or 8 * 8 = 64.
  auto lit = [](const pf::PcFont& f, unsigned char code) {
    int n = 0;
    for (int r = 0; r < f.height; ++r) n += __builtin_popcount(f.Glyph(code)[r]);
    return n;
  };
  for (const pf::PcFont* f : {pf::PcFont14(), pf::PcFont8()}) {
    EXPECT_GT(lit(*f, 'A'), 5);
    EXPECT_EQ(lit(*f, ' '), 0);
    EXPECT_EQ(lit(*f, 0xDB), 8 * f->height);  // full block
    // Horizontal double line: whole rows lit across all 8 columns.
    int fullRows = 0;
    for (int r = 0; r < f->height; ++r) fullRows += f->Glyph(0xCD)[r] == 0xFF;
    EXPECT_EQ(fullRows, 2);
    EXPECT_GT(lit(*f, 0xB3), 0);  // vertical single line
  }
  // The faces are not handed to the screen: it draws with the ones loaded above.
  Screen s;
  s.SetTextColour(15, 1);
  s.PrintAt(1, 1, "\xDB");
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(s.Point(x, y), 15);
  s.PrintAt(1, 2, "-");
  int fg = 0, bg = 0;
  // Ink is colour 15 and ground is colour 1, both non-zero, so each painted pixel adds one to its
  // own counter. A pixel left black would add to neither.
  for (int y = 0; y < 14; ++y)
    for (int x = 8; x < 16; ++x) (s.Point(x, y) == 15 ? fg : bg) += s.Point(x, y) != 0;
  EXPECT_GT(fg, 0);
  EXPECT_GT(bg, 0);
}

TEST(ScreenModes, NewLayoutStartsBlankAndRefusalKeepsThePicture) {
  Screen s({.rows43 = false});
  s.SetPalette(6, 6);
  s.PrintAt(2, 2, "KEEP");
  s.PSet(3, 3, 9);
  // A refusal must leave text, pixels and palette just as they were.
  EXPECT_FALSE(s.SetTextRows(43));
  EXPECT_EQ(s.RowText(2).substr(1, 4), "KEEP");
  EXPECT_EQ(s.Point(3, 3), 9);
  EXPECT_EQ(s.PaletteRgb(6), (std::array<uint8_t, 3>{0xAA, 0xAA, 0}));
  // The screen has 25 rows already, yet an accepted call still starts a new layout: text, pixels
  // and the palette change are all gone.
  EXPECT_TRUE(s.SetTextRows(25));
  EXPECT_EQ(s.RowText(2), std::string(80, ' '));
  EXPECT_EQ(s.Point(3, 3), 0);
  EXPECT_EQ(s.PaletteRgb(6), (std::array<uint8_t, 3>{0xAA, 0x55, 0}));
  s.PSet(3, 3, 9);
  ASSERT_TRUE(s.SetMode(GraphicsMode::k640x200x16));
  EXPECT_EQ(s.Point(3, 3), 0);
}

TEST(ScreenDraw, ArcThroughTheLowerHalf) {
  // From 3.1 rad round to 0: the lower half of the circle (sun rays).
  Screen s;
  // The start angle is larger than the end, so the arc runs on from 3.1 through south to a full
  // turn. At 3.1, just short of west, the arc is only 11 * sin(3.1), about 0.46 pixels, above the
  // centre line and rounds onto it.
  s.Circle(100, 100, 11, 14, 3.1, 0, 1);
  EXPECT_EQ(s.Point(100, 111), 14);
  EXPECT_EQ(s.Point(111, 100), 14);
  EXPECT_EQ(s.Point(89, 100), 14);
  EXPECT_EQ(s.Point(100, 89), 0);
  for (int y = 0; y < 99; ++y)
    for (int x = 0; x < 200; ++x) ASSERT_NE(s.Point(x, y), 14) << x << "," << y;
}

TEST(ScreenDraw, CursorMarkFitsItsCaptureBlock) {
  // The map cursor: radius 4 at (4, 3) on the 350-line picture fills a 9 x 7 block.
  Screen s;
  // The vertical radius is 4 * 0.729, about 2.9, and rounds to 3. The mark therefore spans x 0 to
  // 8 and y 0 to 6.
  s.Circle(4, 3, 4, 14);
  EXPECT_EQ(s.Point(0, 3), 14);
  EXPECT_EQ(s.Point(8, 3), 14);
  EXPECT_EQ(s.Point(4, 0), 14);
  EXPECT_EQ(s.Point(4, 6), 14);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      if (x > 8 || y > 6) {
        ASSERT_EQ(s.Point(x, y), 0) << x << "," << y;
      }
}

namespace {

// A few graphics calls drawn as one: lines, circles, boxes, points and
// bounded fills around a centre.
struct Shape {
  // One recorded call. op picks the primitive in Draw, and the other fields mean what that
  // primitive needs: a circle takes its radius from the low four bits of x2, 0 to 15, and a point
  // uses only x1 and y1.
  struct Call {
    int op, x1, y1, x2, y2, colour;
  };
  std::vector<Call> calls;
  // Runs the calls in their stored order, which matters because later ones draw over earlier ones
  // and a fill depends on what is already there.
  void Draw(pf::Screen& s) const {
    for (const Call& c : calls) {
      switch (c.op) {
        case 0: s.Line(c.x1, c.y1, c.x2, c.y2, c.colour); break;
        case 1: s.Circle(c.x1, c.y1, c.x2 & 15, c.colour); break;
        case 2: s.FillBox(c.x1, c.y1, c.x2, c.y2, c.colour); break;
        case 3: s.PSet(c.x1, c.y1, c.colour); break;
        // The fill is held to 16 pixels either side and 12 up and down from its start, so a shape
        // stays a local mark.
        default: s.FillWithin(c.x1, c.y1, c.colour, c.x1 - 16, c.y1 - 12, c.x1 + 16, c.y1 + 12); break;
      }
    }
  }
};

// Random drawing on three screens, one drawing the plain way, one putting
// shapes down from stamps recorded once: after every few calls all pages
// must be the same, pixel for pixel, in every layout.
TEST(Screen, FastDrawingMatchesPlainDrawingOnRandomCalls) {
  struct Layout {
    pf::AdapterCaps caps;
    int rows;
  } layouts[] = {{{}, 25}, {{}, 43}, {{false, true, true, true}, 25}, {{false, false, true, true}, 25}};
  pf::LoadPcFonts();  // glyphs with ink, where the font files exist
  for (const Layout& l : layouts) {
    pf::Screen plain(l.caps), fast(l.caps), stamped(l.caps);
    // Only this screen takes the plain drawing path; the other two are judged against it.
    plain.referenceDrawing = true;
    for (pf::Screen* s : {&plain, &fast, &stamped}) s->SetTextRows(l.rows);
    // The seed depends only on the row count, so a failing step comes back on the next run. Taking
    // the remainder of the raw generator output, without a library distribution, keeps the numbers
    // the same on every platform.
    std::mt19937 rng(11 + l.rows);
    auto r = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const int h = plain.Height();
    // Shapes at fixed places, some near the picture's edges, some in the
    // corner where the text is.
    std::vector<Shape> shapes(24);
    std::vector<pf::Stamp> stamps(shapes.size());
    std::vector<bool> recorded(shapes.size(), false);
    for (Shape& sh : shapes) {
      // The two coordinates are chosen apart: one time in three x falls in 380 to 479, and one
      // time in three y falls in 0 to 41. Otherwise they may lie up to 20 pixels outside the
      // picture.
      const int cx = r(3) == 0 ? 380 + r(100) : r(680) - 20, cy = r(3) == 0 ? r(42) : r(h + 20) - 10;
      for (int k = 1 + r(6); k > 0; --k) {
        // Two thirds of the calls or more use colour 12, so parts of a shape often meet in the
        // same colour.
        const int op = r(5), c = r(3) ? 12 : r(16);
        sh.calls.push_back({op, cx + r(21) - 10, cy + r(17) - 8, cx + r(21) - 10, cy + r(17) - 8, c});
      }
    }
    for (int step = 0; step < 3000; ++step) {
      // Half the calls crowd into a small corner, so text, lines and reads
      // meet on the same cells again and again.
      const bool hot = r(2);
      const int op = r(13);
      // Outside the corner the ranges go 10 pixels past each edge, so clipping is tried as well.
      // All random values for a step are drawn before any screen is touched; drawing them per
      // screen would give the three different calls.
      const int x1 = hot ? 380 + r(100) : r(660) - 10, y1 = hot ? r(42) : r(h + 20) - 10;
      const int x2 = hot ? 380 + r(100) : r(660) - 10, y2 = hot ? r(42) : r(h + 20) - 10;
      const int colour = r(16);
      // Columns can reach 82, two past the row's end, and the text may be empty or up to 11
      // characters long.
      const int row = hot ? 1 + r(3) : r(plain.TextRows()) + 1, col = hot ? 47 + r(12) : r(82) + 1;
      std::string text(static_cast<size_t>(r(12)), ' ');
      for (char& c : text) c = "  AB--|||xy*"[r(12)];
      const bool same = r(2);  // often the very same text again
      const int w = r(30), hh = r(30), radius = r(20);
      // A frame round a row just printed whole (a notice), the row's full
      // width or part of it.
      const int fx = r(2) ? 0 : r(300), fx2 = fx == 0 ? 639 : fx + r(340);
      const int ch = plain.CellHeight();
      // Half of the op 12 steps put a shape down; the rest fall through to Paint or Point below.
      if (op == 12 && r(2)) {
        const size_t i = static_cast<size_t>(r(static_cast<int>(shapes.size())));
        shapes[i].Draw(plain);
        shapes[i].Draw(fast);
        // A shape is recorded at its first use, on whatever the screen holds by then, and later
        // uses replay that one stamp on different ground. This is why a stamp may not depend on
        // the pixels present while it was recorded.
        if (!recorded[i]) {
          stamped.BeginStamp();
          shapes[i].Draw(stamped);
          ASSERT_TRUE(stamped.EndStamp(stamps[i]));
          recorded[i] = true;
        }
        ASSERT_TRUE(stamped.PutStamp(stamps[i]));
        // This also passes over the comparison at the foot of the loop, so a stamp's pixels are
        // first compared at a later step.
        continue;
      }
      for (pf::Screen* s : {&plain, &fast, &stamped}) {
        switch (op) {
          case 0: case 1: case 2:
            // colour ^ 5 always differs from colour, so that ground never hides the ink.
            s->SetTextColour(colour, same ? 0 : colour ^ 5);
            // The 80 characters fill the row and the added text runs past column 80, where it has
            // to be dropped.
            if (step % 7 == 0) s->PrintAt(row, 1, std::string(80, text.empty() ? 'x' : text[0]) + text);  // a whole row
            else if (step % 11 == 0) {
              s->PrintRow(row, text);   // a whole row, blanks after the text
              // The frame takes the row's first and last pixel lines: row 2 with 14-line cells
              // gives 14 to 27.
              if (same) s->Box(fx, (row - 1) * ch, fx2, row * ch - 1, colour ^ 3);
            }
            else s->PrintAt(row, col, same ? "  AB  " : text);
            break;
          case 3: s->Line(x1, y1, x2, y1, colour); break;
          case 4: s->Line(x1, y1, x1, y2, colour); break;
          // The colour, 0 to 15, goes into the low four bits, so the last four pixels of the dash
          // pattern vary while the rest stays fixed.
          case 5: s->Line(x1, y1, x2, y2, colour, static_cast<uint16_t>(0xF0F0 | colour)); break;
          case 6: s->Box(x1, y1, x2, y2, colour); break;
          case 7: s->FillBox(x1, y1, x1 + w, y1 + hh, colour); break;
          case 8: s->PSet(x1, y1, colour); break;
          case 9: s->Circle(x1, y1, radius, colour); break;
          case 10: {
            // A block of 9 x 7 pixels, read and put back elsewhere. The read has to see all that
            // was drawn before it, and either place may hang over an edge.
            pf::Image img = s->Get(x1, y1, x1 + 8, y1 + 6);
            s->PutXor(x2, y2, img);
            break;
          }
          case 11: s->FillWithin(x1, y1, colour, x1 - w, y1 - hh, x1 + w, y1 + hh); break;
          default:
            // Paint can flood the whole picture and wipe out what the other calls built up, so it
            // is kept rare. The border is the next colour, with 15 going round to 0, and so never
            // equals the fill.
            if (step % 97 == 0) s->Paint(x1, y1, colour, (colour + 1) & 15);
            else s->Point(x1, y1);
            break;
        }
      }
      // The first 40 steps are compared one by one, to catch an early difference at its source;
      // after that only every 50th, since each check reads three whole pictures.
      if (step % 50 == 49 || step < 40) {
        const auto want = plain.Get(0, 0, 639, h - 1).pixels;
        ASSERT_EQ(want, fast.Get(0, 0, 639, h - 1).pixels)
            << "rows " << l.rows << ", step " << step << ", op " << op;
        ASSERT_EQ(want, stamped.Get(0, 0, 639, h - 1).pixels)
            << "stamps, rows " << l.rows << ", step " << step << ", op " << op;
      }
    }
    // The last check goes through the palette to the visible RGB picture, where the ones above
    // compare colour numbers on the drawing page.
    ASSERT_EQ(plain.VisibleRgb(), fast.VisibleRgb()) << "rows " << l.rows;
    ASSERT_EQ(plain.VisibleRgb(), stamped.VisibleRgb()) << "stamps, rows " << l.rows;
  }
}

}  // namespace
