// Projection, perspective, position texts and the national grid.
#include <gtest/gtest.h>

#include <cmath>

#include "station/maps/maps.h"
#include "tests/station/maps/map_fixture.h"

TEST(Projection, StationsLandWhereTheScaleSays) {
  MapState m;
  m.centre = LatLon{40, 77};
  m.range = 8;
  RecomputeCosLat(m);
  EXPECT_NEAR(MapScale(m), 1250, 1e-9);
  EXPECT_NEAR(ProjectX(m, 77.1), 188.7, 0.05);   // 0.1 degree west
  EXPECT_NEAR(ProjectY(m, 39.95), 237.5, 1e-6);  // 0.05 degree south
  EXPECT_NEAR(ProjectX(m, 76.9), 640 - 188.7, 0.05);
  EXPECT_NEAR(ProjectY(m, 40), 175, 1e-9);
  // 200 pixels across span very nearly the range in statute miles.
  const double milesPerDegreeLon = 69.05 * m.cosLat;
  EXPECT_NEAR(200 / (MapScale(m) * LonFactor(m)) * milesPerDegreeLon, 8, 0.1);
}

TEST(Projection, PerspectivePullsTheTopIn) {
  MapState m;
  struct Case {
    double x, y, ex, ey;
  } cases[] = {
      {0, 0, 160, 262.5}, {640, 0, 480, 262.5}, {0, 350, 0, 350}, {640, 350, 640, 350},
      {320, 175, 320, 291.67}, {320, 400, 320, 350 + 0.0},   // below 360 counts as 360
  };
  for (const auto& c : cases) {
    double x = c.x, y = c.y;
    m.perspective = false;
    PerspectiveMap(m, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    m.perspective = true;
    PerspectiveMap(m, x, y);
    if (c.y <= 350) {
      EXPECT_NEAR(x, c.ex, 0.01) << c.x << "," << c.y;
      EXPECT_NEAR(y, c.ey, 0.01) << c.x << "," << c.y;
    } else {
      EXPECT_GT(y, 350);   // clamped at 360 before the tilt
    }
  }
}

TEST(Projection, FormatLatLon) {
  struct Case {
    double lat, lon;
    const char* latText;
    const char* lonText;
  } cases[] = {
      {38.5, 76.5, "3830.00N", "07630.00W"},
      {-0.25, -0.25, "0015.00S", "00015.00E"},
      {38 + 5.5 / 60, 120 + 59.999 / 60, "3805.50N", "12059.99W"},   // minutes are cut
      {0, 0, "0000.00N", "00000.00W"},
      {-33.86, -151.21, "3351.60S", "15112.60E"},
      {38.05, 0.1, "3803.00N", "00006.00W"},
  };
  for (const auto& c : cases) {
    std::string lat, lon;
    FormatLatLon(c.lat, c.lon, lat, lon);
    EXPECT_EQ(lat, c.latText);
    EXPECT_EQ(lon, c.lonText);
  }
}

TEST(Projection, NationalGridAtKnownPoints) {
  // The Ordnance Survey's worked example: 52 39' 27.2531" N, 1 43' 4.5177" E
  // is TG 51409 13177 (hectometres: 6514, 3132).
  int e, n;
  std::string letters;
  ASSERT_TRUE(NationalGrid(52 + 39 / 60.0 + 27.2531 / 3600, -(1 + 43 / 60.0 + 4.5177 / 3600), e, n,
                           letters));
  EXPECT_EQ(e, 6514);
  EXPECT_EQ(n, 3132);
  EXPECT_EQ(letters, "TG");
  // Near Westminster: TQ 30 79.
  ASSERT_TRUE(NationalGrid(51.5007, 0.1246, e, n, letters));
  EXPECT_EQ(letters, "TQ");
  EXPECT_NEAR(e, 5301, 2);
  EXPECT_NEAR(n, 1795, 2);
  // Outside Britain's box: none.
  EXPECT_FALSE(NationalGrid(48.9, 1, e, n, letters));
  EXPECT_FALSE(NationalGrid(52, -2.1, e, n, letters));
  EXPECT_FALSE(NationalGrid(52, 8.1, e, n, letters));
  EXPECT_TRUE(NationalGrid(49, -2, e, n, letters));
}

TEST(Projection, CursorReadoutShowsRangeLatLonAndGrid) {
  MapFixture f(52.5, 2.5, 100);
  f.st.maps.centre = LatLon{52 + 39 / 60.0 + 27.2531 / 3600, -(1 + 43 / 60.0 + 4.5177 / 3600)};
  f.st.maps.cursor = f.st.maps.centre;
  f.st.maps.range = 16;
  const std::string text = PlotCur(f.st);
  EXPECT_EQ(text, "5239.45N/00143.07E");
  EXPECT_EQ(f.tp.screen.RowText(1).substr(0, 16), " Rng  16 Nmiles ");
  EXPECT_EQ(f.tp.screen.RowText(2).substr(0, 15), " Lat  52 39.45N");
  EXPECT_EQ(f.tp.screen.RowText(3).substr(0, 15), " Lon 001 43.07E");
  EXPECT_EQ(f.tp.screen.RowText(4).substr(0, 15), " NGR TG 514 132");
  EXPECT_EQ(f.tp.screen.Point(0, 20), 11);   // cyan frame round four rows

  // Away from Britain row 4 is blanked and the frame is red round three rows.
  f.st.maps.cursor = LatLon{38.5, 76.5};
  PlotCur(f.st);
  EXPECT_EQ(f.tp.screen.RowText(4).substr(0, 15), std::string(15, ' '));
  EXPECT_EQ(f.tp.screen.Point(0, 20), 12);
}

TEST(Projection, CursorIsDrawnAndRemovedByExclusiveOr) {
  MapFixture f;
  MapState& m = f.st.maps;
  m.cursor = m.centre;
  PlotCur(f.st);
  EXPECT_EQ(m.cursorX, 320);
  EXPECT_EQ(m.cursorY, 175);
  EXPECT_EQ(f.tp.screen.Point(324, 175), 14);   // the ring's right edge
  EXPECT_EQ(f.tp.screen.Point(316, 175), 14);
  // The arrow moves 5 pixels' worth of degrees: 5 x LonFactor pixels east.
  MapKeyRight(f.st);
  EXPECT_EQ(m.cursorX, static_cast<int>(std::lround(320 + 5 * LonFactor(m))));
  EXPECT_EQ(f.tp.screen.Point(316, 175), 0);    // the old ring is gone
  MapKeyUp(f.st);
  EXPECT_EQ(m.cursorY, 170);
  EXPECT_NEAR(m.cursor.lat, m.centre.lat + 5 / MapScale(m), 1e-9);
}
