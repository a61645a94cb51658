// The digitizer and the serial mouse: report decoding and calibration
// arithmetic as tables, then both devices end to end through the stand-in
// port that plays their reports from a file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "editor/editor.h"
#include "platform/window.h"
#include "tests/support/test_platform.h"

namespace {

MapFile OneFeatureMap() {
  MapFile m = NewMapFile(40, 78, 600);
  m.x = {0, 700, 710, 0};
  m.y = {12, 400, 410, 0};
  m.featureNames = {"Road", "Labels begin here"};
  return m;
}

struct DeviceRig {
  TestPlatform tp;
  Editor ed{tp.pf()};
  DeviceRig() {
    tp.screen.SetTextRows(43);
    ed.map = OneFeatureMap();
    SetViewFromMap(ed);
    Redraw(ed);
  }
  void Play(int com, const std::string& name, const std::string& data, double gap = 0.2) {
    std::ofstream(tp.Path(name), std::ios::binary) << data;
    ed.dev.playFiles[com] = "play:" + name + "@" + std::to_string(gap);
  }
};

TEST(EditorDigitizer, ReportsAndCalibration) {
  struct {
    const char* line;
    bool ok;
    double x, y;
    int button;
  } cases[] = {{"1200,3400,AP0", true, 3800, 3400, 0}, {"01200,03400,AP3", true, 3800, 3400, 3},
               {"4000,1000", true, 1000, 1000, 0},     {"no comma here", false, 0, 0, 0},
               {",,", true, 5000, 0, 0}};
  for (auto& c : cases) {
    double x = 0, y = 0;
    int b = -1;
    EXPECT_EQ(ParseDigitizerLine(c.line, x, y, b), c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(x, c.x) << c.line;
    EXPECT_EQ(y, c.y) << c.line;
    EXPECT_EQ(b, c.button) << c.line;
  }
  // The worked example: references (1000, 4000) at 39.5 N 77.0 W and
  // (4000, 1000) at 39.0 N 76.5 W; a reading of X 3800, Y 3400.
  DeviceRig r;
  EditorDevices& d = r.ed.dev;
  d.x1 = 1000, d.y1 = 4000, d.lat1 = 39.5, d.lon1 = 77.0;
  d.x2 = 4000, d.y2 = 1000, d.lat2 = 39.0, d.lon2 = 76.5;
  ASSERT_TRUE(DigitizerScale(d));
  DigitizerToCursor(r.ed, 3800, 3400);
  EXPECT_NEAR(r.ed.view.cursorLon, 76.53333, 1e-5);
  EXPECT_NEAR(r.ed.view.cursorLat, 39.4, 1e-9);
  // Coinciding references would divide by zero: refused, nothing changed.
  d.x2 = d.x1;
  EXPECT_FALSE(DigitizerScale(d));
}

TEST(EditorMouse, PacketDecoding) {
  struct {
    int b1, b2, b3;
    bool ok;
    int buttons, dx, dy;
  } cases[] = {{192 + 32, 128 + 1, 128 + 63, true, 32, 1, -1},
               {192 + 16, 128 + 31, 128 + 32, true, 16, 31, -32},
               {192, 100, 128, true, 0, 0, 0},  // a byte below 128 moves nothing
               {100, 128, 128, false, 0, 0, 0}};
  for (auto& c : cases) {
    int buttons = -1, dx = -1, dy = -1;
    bool ok = DecodeMousePacket(static_cast<unsigned char>(c.b1), static_cast<unsigned char>(c.b2),
                                static_cast<unsigned char>(c.b3), buttons, dx, dy);
    EXPECT_EQ(ok, c.ok);
    if (!ok) continue;
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dy, c.dy);
  }
}

TEST(EditorDigitizer, SetUpAndTracingThroughTheStandIn) {
  DeviceRig r;
  r.Play(1, "DIG.TXT",
         "# upper left and lower right references, then a traced line\n"
         "4000,4000,AP0\n1000,1000,AP0\n"
         "1200,3400,AP0\n1300,3300,AP3\n1400,3200,AP0\n",
         1.0);
  r.tp.Keys("{Alt-O}D{Enter}1{Enter}8{Enter}{Enter}39, 30{Enter}77, 0{Enter}{Wait 5}39, 0{Enter}76, 30{Enter}"
            "{Enter}{Alt-B}Creek{Enter}3{Enter}");
  CommandLoop(r.ed);
  EXPECT_TRUE(r.ed.dev.digitizerSetUp) << r.tp.ScreenText();
  // Keys are held back ({Wait 5}) until the tablet sent its first
  // reference, and the traced line comes a second after each reading.
  // The new feature: its first point from the first traced reading, the
  // button-3 reading only moved the cursor, the last one added a point.
  const MapFile& m = r.ed.map;
  ASSERT_EQ(m.x.size(), 7u);
  EXPECT_EQ(m.y[3], 3);
  EXPECT_EQ(m.featureNames[1], "Creek");
  auto mapX = [&](double lon) { return static_cast<int>(std::lround((78 - lon) * 600)); };
  EXPECT_NEAR(m.x[4], mapX(76.5 + (3800 - 4000) * (0.5 / -3000)), 1);
  EXPECT_NEAR(m.x[5], mapX(76.5 + (3600 - 4000) * (0.5 / -3000)), 1);
  EXPECT_NEAR(r.ed.view.cursorLat, 39.0 + (3200 - 1000) * (0.5 / 3000), 1e-3);
}

TEST(EditorDigitizer, SetUpPagesWhereTheKeysStop) {
  // A run that stops inside a dialogue leaves its page on the screen.
  struct {
    const char* keys;
    const char* shows;
  } cases[] = {
      {"{Alt-O}D{Enter}", "Is DIGITIZER connected to COM1 or COM2 (1)? "},
      {"{Alt-O}D{Enter}1{Enter}8{Enter}{Enter}", "     Enter lat  (deg,min)? "},
      {"{Alt-O}D{Enter}1{Enter}8{Enter}{Enter}39, 30{Enter}77, 0{Enter}", "NOW Establish the lower right reference point:"},
      {"{Alt-O}P{Enter}1{Enter}", "POOR-MANS-MOUSE-MODE  (Digitizer)"},
      {"{Alt-O}", "Select (D)igitizer or (P)oor-Man's-Mouse-Mode? "},
  };
  for (auto& c : cases) {
    DeviceRig r;
    r.Play(1, "DIG.TXT", "4000,4000,AP0\n1000,1000,AP0\n", 1.0);
    r.tp.Keys(c.keys);
    CommandLoop(r.ed);
    EXPECT_TRUE(r.tp.ScreenShows(c.shows)) << c.keys << "\n" << r.tp.ScreenText();
    EXPECT_FALSE(r.ed.dev.digitizerSetUp) << c.keys;
  }
}

TEST(EditorDigitizer, HotKeysAndMoveOnlyClick) {
  DeviceRig r;
  r.Play(2, "DIG.TXT", "4000,4000,AP0\n1000,1000,AP0\n1200,3400,AP0\n1300,3300,AP0\n1400,3200,AP0\n",
         2.0);
  r.tp.Keys("{Alt-O}D{Enter}2{Enter}7{Enter}{Enter}39, 30{Enter}77, 0{Enter}{Wait 5}39, 0{Enter}76, 30{Enter}"
            "{Enter}{Shift-F2}{Wait 3}{F1}");
  CommandLoop(r.ed);
  // Shift-F2 began "Major Road" (12) at the first reading; F1 made the next
  // reading move the cursor only; the one after added a point again.
  const MapFile& m = r.ed.map;
  ASSERT_EQ(m.x.size(), 7u);
  EXPECT_EQ(m.y[3], 12);
  EXPECT_EQ(m.featureNames[1], "Major Road");
  EXPECT_FALSE(r.ed.view.clickMoves);
}

TEST(EditorMouse, SerialMouseMovesAndClicks) {
  DeviceRig r;
  // Two counts right, stray bytes, then the left button (Alt-A) one count
  // down, then the right button (find).
  r.Play(1, "MOUSE.TXT", "bytes: 192 130 128\nbytes: 5 7\nbytes: 224 128 129\nbytes: 208 128 128\n");
  double x0, y0;
  CursorScreen(r.ed, x0, y0);
  r.ed.view.pointer = 3;
  r.tp.Keys("{F9}1{Enter}");
  CommandLoop(r.ed);
  EXPECT_TRUE(r.ed.dev.mouseOpen);
  ASSERT_EQ(r.ed.map.x.size(), 5u);  // one point added after the pointer
  double x, y;
  MapToScreen(r.ed, r.ed.map.x[3], r.ed.map.y[3], x, y);
  EXPECT_NEAR(x, x0 + 2, 1);
  EXPECT_NEAR(y, y0 + 1, 1);
  EXPECT_EQ(r.ed.view.pointer, 4);  // the find landed on the new point
}

TEST(EditorMouse, PoorMansCalibrationAddsNoPoints) {
  DeviceRig r;
  EditorDevices& d = r.ed.dev;
  d.mouseOpen = true;
  d.calibrationStep = 4;
  r.ed.view.pointer = 3;
  const size_t before = r.ed.map.x.size();
  AltAddKey(r.ed);  // low latitude mark
  r.ed.view.cursorLat += 0.1;
  r.tp.Keys("0.5{Enter}");
  AltAddKey(r.ed);  // upper latitude mark: 0.5 degrees
  AltAddKey(r.ed);  // right longitude mark
  r.ed.view.cursorLon += 0.2;
  r.tp.Keys("1{Enter}");
  AltAddKey(r.ed);  // left longitude mark: 1 degree
  EXPECT_EQ(r.ed.map.x.size(), before);
  EXPECT_EQ(d.calibrationStep, 0);
  const double latPpd = 10000 / r.ed.view.range;
  EXPECT_NEAR(d.latScale, 0.5 / (0.1 * latPpd), 1e-9);
  EXPECT_NEAR(d.lonScale, 1.0 / (0.2 * latPpd * HFactor(r.ed)), 1e-9);
  AltAddKey(r.ed);  // calibrated: adds
  EXPECT_EQ(r.ed.map.x.size(), before + 1);
}

TEST(EditorMouse, WindowPixelsToPicturePixels) {
  struct {
    int ww, wh, wx, wy, picH;
    bool inside;
    int x, y;
  } cases[] = {
      {640, 480, 320, 240, 350, true, 320, 175},   // the picture as it is
      {1280, 960, 1279, 959, 350, true, 639, 349}, // twice its size
      {1000, 480, 180, 0, 350, true, 0, 0},        // black bars left and right
      {1000, 480, 100, 200, 350, false, 0, 0},     // on the bar
      {640, 700, 320, 110, 200, true, 320, 0},     // bars above and below, 200 lines
  };
  for (auto& c : cases) {
    int x = -1, y = -1;
    EXPECT_EQ(pf::WindowToPicture(c.wx, c.wy, c.ww, c.wh, c.picH, x, y), c.inside) << c.ww << "x" << c.wh;
    if (!c.inside) continue;
    EXPECT_EQ(x, c.x) << c.ww << "x" << c.wh;
    EXPECT_EQ(y, c.y) << c.ww << "x" << c.wh;
  }
}

TEST(EditorMouse, WindowPointerMovesTheCursorAndClicks) {
  DeviceRig r;
  r.ed.view.pointer = 3;
  WindowPointer(r.ed, 400, 200, false, false);
  double x, y;
  CursorScreen(r.ed, x, y);
  EXPECT_NEAR(x, 400, 1e-6);
  EXPECT_NEAR(y, 200, 1e-6);
  WindowPointer(r.ed, 410, 210, true, false);
  EXPECT_EQ(r.ed.map.x.size(), 5u);
  WindowPointer(r.ed, 5, 335, true, false);  // on the text rows: ignored
  EXPECT_EQ(r.ed.map.x.size(), 5u);
}

}  // namespace
