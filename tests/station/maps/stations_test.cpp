// One station on the map: colours, fading, labels, dead reckoning, PHG
// circles, the SHOW JUST filter, and the PLOTS overlays' arithmetic.
#include <gtest/gtest.h>

#include <cmath>

#include "station/maps/maps.h"
#include "tests/station/maps/map_fixture.h"

namespace {

int Draw(MapFixture& f, std::string record, int mark = 0) {
  DrwUnit(f.st, 0, record, mark, f.st.maps.showJust, 0, 0);
  return 0;
}

bool RowHas(const MapFixture& f, const std::string& text) {
  for (int r = 1; r <= 25; ++r)
    if (f.tp.screen.RowText(r).find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(Stations, ColourFromTheRecord) {
  struct Case {
    char kind;
    char symbol;
    std::string rest;
    int phase;
    int colour;
  } cases[] = {
      {'@', '>', "000/000", 0, 15}, {'!', '>', "000/000", 0, 15}, {'z', '>', "000/000", 0, 15},
      {'*', '>', "000/000", 0, 13}, {'[', '>', "000/000", 0, 7},  {'/', '>', "000/000", 0, 7},
      {'_', '>', "000/000", 0, 8},  {'+', '>', "000/000", 0, 14}, {'-', '>', "000/000", 0, 8},
      {'=', '>', "000/000", 0, 12}, {'@', '_', "000/000", 0, 9},  {'@', 'W', "000/000", 0, 9},
      {'@', '#', "WIDE-R", 0, 10},  {'@', '#', "000/000 CZAR", 0, 12},
      {'@', '>', "000/000 raw", 0, 7}, {'@', '>', "000/000", 2, 1},
  };
  for (const auto& c : cases) {
    MapFixture f;
    const std::string r = MakeRecord("N0CALL", 40, 77, c.symbol, c.rest, c.kind);
    EXPECT_EQ(StationColour(f.st, r, c.phase), c.colour) << c.kind << c.symbol << c.rest;
  }
}

TEST(Stations, ObjectIsYellowAndKilledObjectGreyWithoutLabel) {
  MapFixture f;
  Draw(f, MakeRecord("OBJ1", 40, 77, '/', "000/000", '+'));
  EXPECT_GT(f.Count(14, 310, 165, 330, 185), 10);
  EXPECT_TRUE(RowHas(f, "OBJ1"));

  MapFixture g;
  Draw(g, MakeRecord("OBJ2", 40, 77, '/', "000/000", '_'));
  EXPECT_GT(g.Count(8, 310, 165, 330, 185), 10);
  EXPECT_FALSE(RowHas(g, "OBJ2"));
}

TEST(Stations, FadeToGrayByAge) {
  // The clock's receipt stamp is day 20, 12:00; stations heard 3 h and 90 min ago.
  MapFixture f;
  f.st.maps.fadeToGray = -1;
  Draw(f, MakeRecord("OLD", 40, 77, '/', "000/000", '@', "200900"));
  EXPECT_GT(f.Count(8, 310, 165, 330, 185), 10);
  EXPECT_FALSE(RowHas(f, "OLD"));

  MapFixture g;
  g.st.maps.fadeToGray = -1;
  Draw(g, MakeRecord("NEW", 40, 77, '/', "000/000", '@', "201030"));
  EXPECT_GT(g.Count(15, 310, 165, 330, 185), 10);
  EXPECT_TRUE(RowHas(g, "NEW"));
}

TEST(Stations, AgeAcrossTheMonthAndTimeZones) {
  MapFixture f;
  f.st.tables.ReceiptStamp = "010100 ";
  EXPECT_NEAR(RecordAgeHours(f.st, " 312300 "), 2, 1e-9);    // 31st 23:00 to the 1st 01:00
  f.st.tables.ReceiptStamp = "201200 ";
  EXPECT_NEAR(RecordAgeHours(f.st, "@201100/"), 1, 1e-9);
  EXPECT_NEAR(RecordAgeHours(f.st, " 221100 "), 0, 1e-9);    // future: 0
  EXPECT_NEAR(RecordAgeHours(f.st, " 100000 "), 48, 1e-9);   // long ago: 48
  // A local stamp on a UTC clock: the zone (-5 h) is taken off "then".
  f.st.config.pcClockUtcFlag = -1;
  f.st.config.timeZone = -5;
  EXPECT_NEAR(RecordAgeHours(f.st, "@200600/"), 1, 1e-9);
  EXPECT_NEAR(RecordAgeHours(f.st, "@201100z"), 1, 1e-9);
  // A UTC stamp on a local clock: added.
  f.st.config.pcClockUtcFlag = 0;
  EXPECT_NEAR(RecordAgeHours(f.st, "@201600z"), 1, 1e-9);
}

TEST(Stations, DeadReckoningMovesAlongTheCourse) {
  MapFixture f;
  f.st.maps.deadReckoning = -1;
  f.st.maps.features.headings = 0;
  f.st.maps.features.calls = 0;
  f.st.maps.range = 256;
  RecomputeCosLat(f.st.maps);
  std::string r = MakeRecord("CAR", 40, 77, '/', "090/030", '@', "201000");
  Draw(f, r);
  // 2 h at 30: 60 units east, 1 / cos-latitude degrees of longitude.
  const MapState& m = f.st.maps;
  const double x = ProjectX(m, 77 - 1 / m.cosLat);
  EXPECT_EQ(f.tp.screen.Point(static_cast<int>(std::lround(x)), 175), 11);   // the dot, colour 11
  EXPECT_EQ(f.tp.screen.Point(317, 175), 15);   // white circle at the reported point
  EXPECT_EQ(f.tp.screen.Point(330, 175), 7);    // grey line between
}

TEST(Stations, CourseVectorAndLabelPlace) {
  MapFixture f;
  RecomputeCosLat(f.st.maps);
  f.st.maps.features.calls = 0;
  Draw(f, MakeRecord("MOBILE-1", 40, 77, '/', "090/030"));
  const double len = std::log(32.0) * 9 / f.st.maps.cosLat;
  EXPECT_EQ(f.tp.screen.Point(320 + static_cast<int>(len) - 1, 175), 15);
  EXPECT_EQ(f.tp.screen.Point(320 + static_cast<int>(len) + 2, 175), 0);
  f.st.maps.features.calls = -1;
  Draw(f, MakeRecord("MOBILE-1", 40, 77, '/', "090/030"));
  // Label: row nearest (175 + 1) / 14, column nearest 320 / 8 + 3.
  EXPECT_EQ(f.tp.screen.RowText(13).substr(42, 8), "MOBILE-1");
}

TEST(Stations, PhgCircle) {
  MapFixture f;
  f.st.maps.plotMode = -1;
  f.st.maps.range = 64;   // MapScale 156.25: radius 7.95 x 156.25 / 51 = 24.4
  Draw(f, MakeRecord("PHG", 40, 77, '#', "PHG5132"));
  const double r = 7.95 * MapScale(f.st.maps) / 51;
  // Moved r / 3 pixels east, then a radius-r circle: its east point.
  EXPECT_EQ(f.tp.screen.Point(static_cast<int>(std::lround(320 + r / 3 + r)), 175), 15);
  EXPECT_NE(f.st.core.traceLabel.find("Finished"), std::string::npos);
}

TEST(Stations, ShowJustFilter) {
  struct Case {
    std::string filter;
    char symbol;
    const char* receipt;
    bool visible;
  } cases[] = {
      {"DoM", '>', "201200", true}, {"DoM", '_', "201200", false},
      {"DoW", '_', "201200", true}, {"DoW", '>', "201200", false},
      {"#", '#', "201200", true},   {"#", '>', "201200", false},
      {"DoL", '>', "201130", true}, {"DoL", '>', "200800", false},
  };
  for (const auto& c : cases) {
    MapFixture f;
    f.st.maps.showJust = c.filter;
    f.st.maps.filterActive = 0;
    f.st.maps.fadeToGray = c.filter == "DoL" ? -1 : 0;
    f.st.maps.features.calls = 0;
    Draw(f, MakeRecord("X", 40, 77, c.symbol, "000/000", '@', c.receipt));
    EXPECT_EQ(f.Count(0, 300, 160, 340, 190) < 41 * 31, c.visible) << c.filter << c.symbol;
  }
}

TEST(Stations, StationAtZeroZeroIsSkipped) {
  MapFixture f;
  f.st.maps.centre = LatLon{0, 0};
  Draw(f, MakeRecord("NOWHERE", 0, 0, '/'));
  EXPECT_EQ(f.Count(0), 640 * 350);
}

TEST(Stations, BearingAndRangeReadout) {
  struct Case {
    double lat, lon;
    const char* text;
  } cases[] = {
      {39, 77, " B/R 180 69mi"},
      {41, 77, " B/R 000 69mi"},
      {40, 78, " B/R 270 52mi"},   // 45.96 nautical miles
  };
  for (const auto& c : cases) {
    MapFixture f;
    f.st.maps.centre = LatLon{40, 77};
    f.st.maps.cursor = LatLon{c.lat, c.lon};
    RangeRings(f.st);
    EXPECT_EQ(f.tp.screen.RowText(4).substr(0, std::string(c.text).size()), c.text);
  }
}

TEST(Stations, MaidenheadLocator) {
  EXPECT_EQ(Maidenhead(38.98, 76.49), "FM18sx");
  EXPECT_EQ(Maidenhead(51.5, 0.12), "IO91wm");
  EXPECT_EQ(Maidenhead(-33.87, -151.21), "QF56od");
}

TEST(Stations, CapGridFromTheTable) {
  TestPlatform tp({.stationDir = true});
  Station st(tp.pf());
  ASSERT_TRUE(LoadCapGrid(st));
  EXPECT_EQ(st.maps.capCount, 37);
  EXPECT_EQ(st.maps.capCharts[1].name.substr(0, 3), "ALB");
  for (int i = 1; i <= st.maps.capCount; ++i) {
    const CapChart& c = st.maps.capCharts[i];
    EXPECT_GT(c.cols, 0) << c.name;
    EXPECT_GT(c.rows, 0) << c.name;
    EXPECT_GT(c.lat, 24) << c.name;
    EXPECT_LT(c.lat, 50) << c.name;
  }
}

TEST(Stations, UpdatesGoToTheMapPageWhileAListIsShown) {
  MapFixture f;
  f.st.core.secondPage = 1;
  RedrawMap(f.st);                       // the map lives on page 1
  EXPECT_EQ(f.tp.screen.VisiblePage(), 1);
  f.tp.screen.SetPages(0, 0);            // a list screen on page 0
  f.st.ui.screenName = "POSITS";
  f.tp.screen.Clear();
  std::string r = MakeRecord("NEW-1", 40, 77, '/');
  int mark = 0;
  DrwUnit(f.st, 0, r, mark, "", 0, 0);
  EXPECT_EQ(f.Count(0), 640 * 350);      // the list page is untouched
  EXPECT_EQ(f.tp.screen.DrawPage(), 0);
  f.tp.screen.SetPages(1, 1);
  EXPECT_GT(f.Count(15, 310, 165, 330, 185), 10);   // the map page has the station

  // With one page and another screen shown, nothing is drawn.
  MapFixture g;
  g.st.ui.screenName = "POSITS";
  DrwUnit(g.st, 0, r, mark, "", 0, 0);
  EXPECT_EQ(g.Count(0), 640 * 350);
}

TEST(Stations, CapGridAndGridSquareOverlays) {
  TestPlatform tp({.stationDir = true});
  Station st(tp.pf());
  st.ui.screenName = "MAP";
  MapState& m = st.maps;
  m.centre = LatLon{39.875, 82.875};   // inside the Cincinnati chart, cell centres
  m.cursor = m.centre;
  m.range = 16;
  RecomputeCosLat(m);
  CapGrid(st);
  // Quarter-degree lines solid magenta: the meridian 83.0 W lies left of centre.
  const int x = static_cast<int>(std::lround(ProjectX(m, 83.0)));
  EXPECT_EQ(tp.screen.Point(x, 100), 13);
  // The cell numbers of the chart under the cursor are written in the cells:
  // CVG starts at 40 N 84 W, so this cell is row 1, column 5: number 5.
  bool five = false;
  for (int r = 1; r <= 25; ++r) five |= tp.screen.RowText(r).find(" 5 ") != std::string::npos;
  EXPECT_TRUE(five);

  GridSquares(st);
  EXPECT_EQ(tp.screen.RowText(4).substr(0, 15), " Grid-SQ EM89nv");
  // The 40 N grid line in colour 1, over the CAP line there.
  EXPECT_EQ(tp.screen.Point(200, static_cast<int>(std::lround(ProjectY(m, 40)))), 1);
}

TEST(Stations, CapGridWithoutItsTableIsAFileError) {
  TestPlatform tp;
  Station st(tp.pf());
  EXPECT_FALSE(LoadCapGrid(st));
  EXPECT_EQ(st.core.lastErrorNumber, 53);
}
