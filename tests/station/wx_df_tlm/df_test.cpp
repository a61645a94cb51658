// DF: bearing arithmetic, headings, bearing and PHG/DFS entry, the DF units,
// the 3-hour cancel, and what the map shows: bearing lines, coverage discs,
// fade-point bisectors.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/device_sim.h"
#include "platform/text.h"
#include "station/station.h"
#include "tests/station/maps/map_fixture.h"
#include "tests/station/reception/rx_helpers.h"
#include "tests/support/station_rig.h"

namespace {

TEST(Df, ConvertBearing) {
  struct Case {
    std::string typed;
    float heading, variation;
    std::string bearing;
  } cases[] = {
      {"45M", 0, -10, "035"}, {"90R", 300, 0, "030"}, {"360", 0, 0, "360"}, {"0", 0, 0, "360"},
      {"45", 0, 0, "045"},    {"400", 0, 0, "040"},   {"-45", 0, 0, "315"}, {"90r", 0, 0, "000"},
      {"abc", 0, 0, "000"},   {"", 0, 0, "000"},      {"5M", 0, -10, "355"}, {"1e30", 0, 0, "000"},
      {"270.6", 0, 0, "271"},
  };
  for (const Case& c : cases) {
    RxStation rx;
    rx.st.wx.vehicleHeading = c.heading;
    rx.st.config.magVar = c.variation;
    std::string b = ConvertBearing(rx.st, c.typed);
    if (c.typed == "1e30") EXPECT_EQ(b.size(), 3u);
    else EXPECT_EQ(b, c.bearing) << c.typed;
  }
  RxStation rx;
  ConvertBearing(rx.st, "90R");
  EXPECT_TRUE(rx.tp.ScreenShows("Current Vehicle HEADING is ZERO!"));
}

TEST(Df, HeadingAndBearingEntry) {
  RxStation rx;
  rx.tp.Keys("100M{Enter}");
  rx.st.config.magVar = -10;
  EnterHeading(rx.st);
  EXPECT_FLOAT_EQ(rx.st.wx.vehicleHeading, 90);
  EXPECT_EQ(text::Mid(rx.st.tables.PosList[0], 45, 3), "090");
  // Course and speed stand before a bearing; a comment there moves behind them.
  EXPECT_EQ(text::Mid(rx.st.tables.PosList[0], 48, 4), "/000") << rx.st.tables.PosList[0];
  struct Case {
    std::string keys;
    std::string from44;
    bool temporary;
  } cases[] = {
      {"45R{Enter}5{Enter}146.52{Enter}", "\\   /135/905/BRG/QAL/  on 146.52", true},
      {"200{Enter}9P{Enter}", "\\   /200/000/BRG/QAL/", false},
      {"200{Enter}{Enter}{Enter}", "\\   /200/908/BRG/QAL/", true},
  };
  for (const Case& c : cases) {
    RxStation r;
    r.st.wx.vehicleHeading = 90;
    r.tp.Keys(c.keys);
    EnterDfBearing(r.st);
    std::string own = r.st.tables.PosList[0];
    EXPECT_EQ(text::At(own, 44), '\\') << c.keys;
    EXPECT_EQ(text::Mid(own, 45, 7), "000/000") << own;
    EXPECT_EQ(text::RTrim(text::Mid(own, 52)), text::RTrim(c.from44.substr(4))) << c.keys;
    EXPECT_EQ(r.st.wx.beamHeadingTime != 0, c.temporary) << c.keys;
    // The hour check cancels a temporary heading only after 3 hours.
    r.tp.clock.Advance(3 * 3600 - 60);
    CancelBeamHeading(r.st);
    EXPECT_EQ(text::At(r.st.tables.PosList[0], 53) != 'e', true);
    r.tp.clock.Advance(120);
    CancelBeamHeading(r.st);
    bool cancelled = text::Mid(r.st.tables.PosList[0], 45, 35) == "Beam heading canceled after 3 hours";
    EXPECT_EQ(cancelled, c.temporary) << c.keys;
  }
  // Omni: a DFS report with the bearing fields cleared.
  RxStation omni;
  omni.tp.Keys("0{Enter}7{Enter}80{Enter}6{Enter}90{Enter}");
  EnterDfBearing(omni.st);
  EXPECT_EQ(text::Mid(omni.st.tables.PosList[0], 45, 16), "DFS7362/       /");
  // A bearing from a weather station switches its weather reporting off.
  RxStation wx;
  wx.st.config.wxFlag = -1;
  wx.tp.Keys("90{Enter}8P{Enter}");
  EnterDfBearing(wx.st);
  EXPECT_EQ(wx.st.config.wxFlag, 0);
  EXPECT_TRUE(wx.tp.ScreenShows("Your WX reporting is NOW OFF."));
}

TEST(Df, PhgAndDfsFields) {
  struct Case {
    int mode;
    std::string keys, before, after;   // columns 44 on
  } cases[] = {
      {1, "{Enter}{Enter}{Enter}{Enter}", "-Home", "-PHG3130/Home"},
      {1, "50{Enter}160{Enter}6{Enter}90{Enter}", "-Home", "-PHG7462/Home"},
      {1, "10000{Enter}99999{Enter}99{Enter}720{Enter}", "-", "-PHG9998/"},
      {1, "-5{Enter}-20{Enter}-3{Enter}-90{Enter}", "-", "-PHG0000/"},
      {1, "{Enter}{Enter}{Enter}{Enter}", ">045/030 mobile", ">PHG3130/mobile"},
      {0, "12{Enter}{Enter}{Enter}{Enter}", "-", "-DFS9130/"},
      {0, "x{Enter}{Enter}{Enter}{Enter}", "-PHG5130/Home", "-DFS0130/Home"},
      {1, "{Enter}{Enter}{Enter}{Enter}", "lTrack", "lTrack"},
  };
  for (const Case& c : cases) {
    RxStation rx;
    std::string rec = text::Pad("W8OWN     201200 @201200z4000.00N/08300.00W" + c.before, kRecordWidth);
    rx.tp.Keys(c.keys);
    EnterPhgField(rx.st, c.mode, rec);
    EXPECT_EQ(text::RTrim(text::Mid(rec, 44)), c.after) << c.keys << " " << c.before;
    EXPECT_EQ(rec.size(), 80u);
  }
}

TEST(Df, UnitFixes) {
  struct Case {
    int flag;
    std::string data;
    float heading;
    std::string fix;   // columns 52 on, "" = no fix
  } cases[] = {
      // Ten identical Doppler readings in a 10 s period: Nq 4, Cq 8.
      {99, "10\r\n10\r\n10\r\n10\r\n10\r\n10\r\n10\r\n10\r\n10\r\n10\r\n", 300, "/310/408/DSInc DF"},
      {99, "20\r\n40\r\n20\r\n40\r\n", 0, "/030/107/DSInc DF"},     // spread: quality 7
      {99, "20\r\n20\r\n", 350, "/010/008/DSInc DF"},          // 370 is 010
      {99, "abc\r\n400\r\n-\r\n\x01\xff\r\n", 90, ""},                 // nothing valid
      {99, "90\r\nxx\r\n999\r\n90\r\n", 90, "/180/008/DSInc DF"},
      // The home-built unit: "D" is 4 x 22.5 = 90 degrees; "l" counts the other way.
      {-1, "DDDDDDDDDDDDDDDDDDDD", 90, "/180/208/QX7QX DF"},
      {-1, "llllllllll", 10, "/100/108/QX7QX DF"},
      {-1, "zzz!!!", 10, ""},
  };
  for (const Case& c : cases) {
    RxStation rx;
    rx.st.config.dfFlag = c.flag;
    rx.st.config.devicePeriod = 10;
    rx.st.wx.vehicleHeading = c.heading == 0 ? 360 : c.heading;
    FakePort port;   // filled with the unit's output
    port.incoming = c.data;
    std::string rec;
    std::string before = text::Pad(rx.st.tables.PosList[0], kRecordWidth);
    bool fixed = DfUnitFix(rx.st, rec, 5, &port);
    EXPECT_EQ(fixed, !c.fix.empty()) << c.data;
    if (fixed) {
      EXPECT_EQ(text::At(rec, 44), '\\');
      EXPECT_EQ(text::RTrim(text::Mid(rec, 52)), c.fix) << c.data;
      EXPECT_TRUE(rx.tp.ScreenShows(" DF Bearing/Hits-Quality = " + c.fix.substr(1, 7)));
    } else {
      EXPECT_EQ(rec, before);
    }
  }
  // Without a vehicle heading nothing is taken.
  RxStation rx;
  rx.st.config.dfFlag = 99;
  FakePort port;
  port.incoming = "10\r\n10\r\n";
  std::string rec;
  EXPECT_FALSE(DfUnitFix(rx.st, rec, 5, &port));
  EXPECT_TRUE(rx.tp.ScreenShows("No Vehicle Heading. DF fix IGNORED."));
}

TEST(Df, DfStandInThroughTheMainLoop) {
  Rig rig(TemplateDir());
  rig.Sim(1);
  rig.StartUp();
  std::string error;
  auto df = pf::DeviceSimPort::Make("SYSTEM/DFDEMO.DAT@loop", rig.tp.dir, rig.tp.clock, error);
  ASSERT_TRUE(df) << error;
  df->Open(9600);
  rig.tp.ports.Set(2, std::move(df));
  rig.st.config.dfFlag = 99;
  rig.st.config.devicePeriod = 5;
  rig.st.core.auxCom = 2;
  rig.st.core.auxOpen = true;
  rig.st.wx.vehicleHeading = 180;
  ASSERT_TRUE(rig.RunUntil([&] { return text::At(rig.st.tables.PosList[0], 44) == '\\'; }, 30));
  const std::string& own = rig.st.tables.PosList[0];
  long bearing = text::ValInt(text::Mid(own, 53, 3));
  EXPECT_GE(bearing, 223);
  EXPECT_LE(bearing, 227);
  EXPECT_EQ(text::Mid(own, 61, 8), "DSInc DF");
  // The template's comment stood where course and speed go.
  EXPECT_EQ(text::Mid(own, 45, 7), "000/000") << own;
  // Bad stand-in settings are refused with a reason.
  EXPECT_FALSE(pf::DeviceSimPort::Make("", rig.tp.dir, rig.tp.clock, error));
  EXPECT_FALSE(pf::DeviceSimPort::Make("SYSTEM/DFDEMO.DAT@echo=X", rig.tp.dir, rig.tp.clock, error));
  EXPECT_FALSE(pf::DeviceSimPort::Make("SYSTEM/NOSUCH.DAT", rig.tp.dir, rig.tp.clock, error));
}

// Pixels of `colour` in the picture.
int Count(const pf::Screen& sc, int colour) {
  int n = 0;
  for (int y = 0; y < sc.Height(); ++y)
    for (int x = 0; x < 640; ++x) n += sc.Point(x, y) == colour;
  return n;
}

TEST(Df, BearingLines) {
  struct Case {
    std::string fields;   // columns 52 on
    int lit;              // yellow pixels expected roughly (0 = none)
  } cases[] = {
      {"/090/908/", 1},   // solid
      {"/090/905/", 1},   // dashed
      {"/000/908/", 0},   // no bearing
      {"/090/000/", 0},   // no hits
      {"/400/908/", 0},   // no such bearing
      {"/9x0/908/", 0},
  };
  int solid = 0, dashed = 0;
  for (const Case& c : cases) {
    MapFixture f;
    f.st.maps.range = 16;
    std::string rec = MakeRecord("W8DF", 40.0, 78.0, '\\', "000/000" + c.fields);
    DrawDfBearing(f.st, rec, 320, 175, 9);
    int n = Count(f.tp.screen, 14);
    if (c.lit == 0) EXPECT_EQ(n, 0) << c.fields;
    else EXPECT_GT(n, 0) << c.fields;
    if (c.fields == "/090/908/") solid = n;
    if (c.fields == "/090/905/") dashed = n;
    if (c.fields == "/090/908/") {
      // Due east from the screen point, 8 x range in 1/60 degree: off the right edge.
      EXPECT_EQ(f.tp.screen.Point(330, 175), 14);
      EXPECT_EQ(f.tp.screen.Point(639, 175), 14);
      EXPECT_NE(f.tp.screen.Point(310, 175), 14);
    }
  }
  // 10 of every 16 pixels lit.
  EXPECT_NEAR(static_cast<double>(dashed) / solid, 10.0 / 16, 0.05);
  // Without the Headings feature no line is drawn.
  MapFixture f;
  f.st.maps.features.headings = 0;
  DrawDfBearing(f.st, MakeRecord("W8DF", 40.0, 78.0, '\\', "000/000/090/908/"), 320, 175, 9);
  EXPECT_EQ(Count(f.tp.screen, 14), 0);
}

// In the tilted view a bearing line starts at the station's tilted point and
// runs towards the horizon, through the tilt of every point of the flat line.
TEST(Df, BearingLinesInThePerspectiveView) {
  auto yellowNear = [](const pf::Screen& sc, double x, double y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (sc.Point(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy) == 14)
          return true;
    return false;
  };
  for (const char* bearing : {"360", "090", "135", "225"}) {
    SCOPED_TRACE(bearing);
    MapFixture f;
    MapState& m = f.st.maps;
    std::string rec = MakeRecord("W8DF", m.centre.lat, m.centre.lon, '\\',
                                 std::string("000/000/") + bearing + "/908/");
    int mark = 0;
    DrwUnit(f.st, 0, rec, mark, "", 0, 0);
    // Flat: the points of the line in rows 100 and 300 and columns 150 and 480
    // (those it crosses, away from the symbol).
    std::vector<std::pair<double, double>> flat;
    for (int row : {100, 300})
      for (int x = 0; x < 640; ++x)
        if (f.tp.screen.Point(x, row) == 14) flat.push_back({x, row});
    for (int col : {150, 480})
      for (int y = 0; y < f.tp.screen.Height(); ++y)
        if (f.tp.screen.Point(col, y) == 14) flat.push_back({col, y});
    ASSERT_FALSE(flat.empty());
    f.tp.screen.Clear();
    m.perspective = true;
    DrwUnit(f.st, 0, rec, mark, "", 0, 0);
    for (auto [x, y] : flat) {
      double tx = x, ty = y;
      PerspectiveTransform(m, tx, ty);
      EXPECT_TRUE(yellowNear(f.tp.screen, tx, ty)) << x << "," << y << " tilted to " << tx << "," << ty;
      EXPECT_FALSE(yellowNear(f.tp.screen, x, y) && std::fabs(ty - y) > 3) << x << "," << y;
    }
    // Nothing above the horizon, nothing below the bottom of the flat picture.
    for (int y = 0; y < f.tp.screen.Height(); ++y)
      for (int x = 0; x < 640; ++x)
        if (f.tp.screen.Point(x, y) == 14) {
          ASSERT_GE(y, 175) << x;
          ASSERT_LE(y, 356) << x;
        }
  }
}

TEST(Df, CoverageDiscsAndFadeBisector) {
  MapFixture f;
  auto& t = f.st.tables;
  f.AddStation(MakeRecord("W8OWN", 40.0, 77.0, '-', "000/000"));
  f.AddStation(MakeRecord("DFS1", 40.0, 76.9, '-', "DFS2130/"));
  f.AddStation(MakeRecord("DFS0", 39.9, 77.1, '-', "DFS0130/"));
  struct Case {
    char which;
    bool strong, none;
  } cases[] = {{'D', true, true}, {'H', true, false}, {'N', false, true}};
  for (const Case& c : cases) {
    f.tp.screen.Clear();
    DfCoveragePlot(f.st, c.which);
    // Strength 2 fills in colour 9, strength 0 ("not heard") in colour 8.
    EXPECT_EQ(Count(f.tp.screen, 9) > 100, c.strong) << c.which;
    EXPECT_EQ(Count(f.tp.screen, 8) > 100, c.none) << c.which;
  }
  EXPECT_EQ(f.st.wx.coverageMode, 'N');
  EXPECT_TRUE(f.st.wx.dfDisplay);
  // Fade points: two of pass A are paired, the one of pass B is not.
  f.tp.screen.Clear();
  f.AddStation(MakeRecord("(W8A)A1", 40.05, 77.05, '/', "fade"));
  f.AddStation(MakeRecord("(W8A)A2", 40.05, 76.95, '/', "fade"));
  f.AddStation(MakeRecord("(W8A)B1", 39.95, 77.0, '/', "fade"));
  ASSERT_EQ(t.StationCount, 5);
  FadingDfDisplay(f.st);
  EXPECT_GT(Count(f.tp.screen, 9), 0);    // the joining line
  EXPECT_GT(Count(f.tp.screen, 10), 0);   // its midpoint
  // The bisector of an east-west pair runs north-south through the midpoint.
  double mx = ProjectX(f.st.maps, 77.0), my = ProjectY(f.st.maps, 40.05);
  int whiteAbove = 0, whiteOffAxis = 0;
  for (int y = 0; y < static_cast<int>(my) - 12; ++y) whiteAbove += f.tp.screen.Point(static_cast<int>(std::lround(mx)), y) == 15;
  for (int y = 0; y < f.tp.screen.Height(); ++y) whiteOffAxis += f.tp.screen.Point(static_cast<int>(mx) + 40, y) == 15;
  EXPECT_GT(whiteAbove, 10);
  EXPECT_LT(whiteOffAxis, 3);
}

}  // namespace
