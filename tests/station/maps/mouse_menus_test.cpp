// The serial mouse and its zoom bar, the map and feature menus, the symbol
// menus, and the station drawing of area objects and aircraft in the
// perspective view.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/keyboard.h"
#include "station/maps/maps.h"
#include "tests/station/maps/map_fixture.h"

namespace {

// One three-byte report: buttons, then the movement split as the mouse sends it.
std::string Report(bool left, bool right, int dx, int dy) {
  const int ux = dx & 0xFF, uy = dy & 0xFF;
  int first = 192 + (left ? 32 : 0) + (right ? 16 : 0);
  first += ((uy >> 6) & 3) * 4 + ((ux >> 6) & 3);
  std::string r;
  r += static_cast<char>(first);
  r += static_cast<char>(128 + (ux & 63));
  r += static_cast<char>(128 + (uy & 63));
  return r;
}

}  // namespace

TEST(Mouse, MovesTheCursorLikeTheArrows) {
  MapFixture f;
  MapState& m = f.st.maps;
  m.cursor = m.centre;
  EXPECT_EQ(MouseBytes(f.st, Report(false, false, 10, -20)), "");
  const double perPixel = 1 / MapScale(m);
  EXPECT_NEAR(m.cursor.lon, m.centre.lon - 10 * perPixel, 1e-9);
  EXPECT_NEAR(m.cursor.lat, m.centre.lat + 20 * perPixel, 1e-9);
  // Byte by byte, starting in the middle of a report.
  const std::string r = Report(false, false, -5, 0);
  MouseBytes(f.st, std::string(1, '\x85') + r.substr(0, 1));
  MouseBytes(f.st, r.substr(1));
  EXPECT_NEAR(m.cursor.lon, m.centre.lon - 5 * perPixel, 1e-9);
}

TEST(Mouse, ButtonsGiveKeysAndTheZoomBar) {
  MapFixture f;
  MapState& m = f.st.maps;
  f.st.ui.screenName = "MAP";
  RecomputeCosLat(m);
  m.cursor = m.centre;
  PlotCur(f.st);
  EXPECT_EQ(MouseBytes(f.st, Report(true, false, 30, 30)), "\r");
  EXPECT_NEAR(m.cursor.lat, m.centre.lat, 1e-12);   // a button report does not move
  // Right button: the zoom bar opens.
  EXPECT_EQ(MouseBytes(f.st, Report(false, true, 0, 0)), "");
  EXPECT_TRUE(m.zoomBar);
  EXPECT_NE(f.tp.screen.RowText(12).find("ZOOM .1 .2 .5  1  2  4  8  16"), std::string::npos);
  // Move to x 404 (range x 8) and click: Home at the remembered cursor.
  MouseBytes(f.st, Report(false, false, 80, 0));
  EXPECT_EQ(m.cursorX, static_cast<int>(std::lround(320 + 80 * LonFactor(m))));
  EXPECT_EQ(MouseBytes(f.st, Report(true, false, 0, 0)), pf::ExtendedKey(pf::scan::Home));
  EXPECT_FALSE(m.zoomBar);
  EXPECT_FLOAT_EQ(m.range, 128);
  EXPECT_NEAR(m.cursor.lon, m.centre.lon, 1e-12);
  // A click in the readout corner opens the position list.
  m.cursor = LatLon{m.centre.lat + 150 / MapScale(m), m.centre.lon + 250 / (MapScale(m) * LonFactor(m))};
  PlotCur(f.st);
  ASSERT_LT(m.cursorX, 104);
  ASSERT_LT(m.cursorY, 42);
  EXPECT_EQ(MouseBytes(f.st, Report(true, false, 0, 0)), "P");
  // Off the map the right button is Home.
  f.st.ui.screenName = "POSITS";
  EXPECT_EQ(MouseBytes(f.st, Report(false, true, 0, 0)), pf::ExtendedKey(pf::scan::Home));
}

TEST(Menus, MapAndFeatureAnswers) {
  MapFixture f;
  f.tp.Keys("FR");
  MapMenu(f.st);   // F: FEATURES, R: roads
  EXPECT_EQ(f.st.maps.features.roads, 0);
  EXPECT_NE(f.tp.screen.RowText(1).find(" Features OFF = R "), std::string::npos);
  f.tp.Keys("L");
  MapMenu(f.st);
  EXPECT_NE(f.st.maps.mapCache.lock, kAutomaticChoice);
  EXPECT_EQ(f.tp.screen.Point(1, 100), 15);
  f.tp.Keys("L");
  MapMenu(f.st);
  EXPECT_EQ(f.st.maps.mapCache.lock, kAutomaticChoice);
  f.tp.Keys("B");
  MapMenu(f.st);
  EXPECT_TRUE(f.st.maps.borderView);
  EXPECT_FALSE(f.st.maps.hierarchy);
  f.tp.Keys("S7{Enter}");
  MapMenu(f.st);
  EXPECT_FLOAT_EQ(f.st.config.savedViews[2].range, f.st.maps.range);
  EXPECT_NEAR(f.st.config.savedViews[2].lat, f.st.maps.centre.lat, 1e-5);
}

TEST(Menus, ShowJustSetsTheFilter) {
  struct Case {
    const char* keys;
    const char* filter;
    int active;
  } cases[] = {
      {"L", "DoL", 0}, {"M", "DoM", 0}, {"W", "DoW", 0}, {"SD", "\\", 0}, {"{Enter}", "", -1},
  };
  for (const auto& c : cases) {
    MapFixture f;
    f.tp.Keys(c.keys);
    ShowJustMenu(f.st);
    EXPECT_EQ(f.st.maps.filterActive, c.active) << c.keys;
    if (c.active == 0) {
      EXPECT_EQ(f.st.maps.showJust, c.filter) << c.keys;
      EXPECT_NE(f.tp.screen.RowText(1).substr(17, 27), std::string(27, ' ')) << c.keys;
    }
  }
}

TEST(Menus, PlotsPhgRedrawsWithCircles) {
  MapFixture f;
  f.AddStation(MakeRecord("DIGI", 40, 77, '#', "PHG5132"));
  f.st.maps.range = 64;
  f.tp.Keys("P");
  PlotsMenu(f.st);
  EXPECT_EQ(f.st.maps.plotMode, -1);
  const double r = 7.95 * MapScale(f.st.maps) / 51;
  EXPECT_EQ(f.tp.screen.Point(static_cast<int>(std::lround(320 + r / 3 + r)), 175), 15);
}

TEST(Stations, AreaObjectFromItsRecord) {
  MapFixture f;
  f.st.maps.range = 64;
  // Type 4 (rectangle), colour 11: course field T yy = 4 30, speed C xx = 1 20
  // with colour 1 x 10 + ... the speed field's hundreds digit is the colour.
  std::string r = MakeRecord("AREA", 40, 77, 'l', "430/920");
  int mark = 0;
  DrwUnit(f.st, 0, r, mark, "", 0, 0);
  // Second corner: 30 squared / 1500 = 0.6 degree north, 20 squared / 1500
  // west; a rectangle in colour 9 between the two corners.
  const MapState& m = f.st.maps;
  const int x2 = static_cast<int>(std::lround(ProjectX(m, 77 + 400.0 / 1500)));
  const int y2 = static_cast<int>(std::lround(ProjectY(m, 40 + 900.0 / 1500)));
  EXPECT_EQ(f.tp.screen.Point((x2 + 320) / 2, 175), 9);
  EXPECT_EQ(f.tp.screen.Point(x2, (y2 + 175) / 2), 9);
  EXPECT_EQ(f.tp.screen.Point((x2 + 320) / 2, (y2 + 175) / 2), 0);
}

TEST(Stations, AircraftStandAboveThePerspectiveMap) {
  MapFixture f;
  f.st.maps.perspective = true;
  f.st.maps.range = 16;
  f.st.maps.features.calls = 0;
  std::string plane = MakeRecord("PLANE", 40, 77, '^', "000/000/A=008000");
  int mark = 0;
  DrwUnit(f.st, 0, plane, mark, "", 0, 0);
  // Ground point (320, 291.7); height 8000 / 160000 x 584 = 29.2 pixels
  // above row 292.
  EXPECT_EQ(f.tp.screen.Point(323, 292), 15);               // ground circle
  EXPECT_EQ(f.tp.screen.Point(320, 280), 7);                // the grey stalk
  EXPECT_GT(f.Count(15, 310, 250, 330, 270), 10);           // the aircraft at the top
  // Without altitude, a station far north (tilted above row 238) is not drawn.
  MapFixture g;
  g.st.maps.perspective = true;
  g.st.maps.range = 16;
  std::string far = MakeRecord("FAR", 41, 77, '/');
  DrwUnit(g.st, 0, far, mark, "", 0, 0);
  EXPECT_EQ(g.Count(0), 640 * 350);
}

TEST(Menus, AltmapAndOverlayDrawThePreviousMap) {
  MapFixture f;
  f.Feature(10, {{100, 400}, {800, 400}});
  // A second map of the same area with one line of colour 13.
  MAPLIST& list = f.st.maps.mapList;
  list.count = 2;
  list.entries[2] = list.entries[1];
  list.entries[2].name = text::Pad("OTHER.MAP", 12);
  list.entries[2].range = 32;
  MapSlot& other = f.st.maps.mapCache.slots[1];
  other = f.st.maps.mapCache.slots[0];
  other.name = list.entries[2].name;
  other.y[0] = 13;
  other.y[1] = other.y[2] = 500;
  RedrawMap(f.st);   // entry 2 covers the view (16 + 0 < 32) and is chosen
  EXPECT_EQ(f.st.maps.mapCache.currentSlot, 1);
  EXPECT_GT(f.Count(13), 100);
  f.tp.Keys("A");
  MapMenu(f.st);
  EXPECT_EQ(f.st.maps.mapCache.currentSlot, 0);
  EXPECT_EQ(f.Count(13), 0);
  EXPECT_GT(f.Count(10), 100);
  f.tp.Keys("O");   // overlay: the other map over this picture
  MapMenu(f.st);
  EXPECT_GT(f.Count(13), 100);
  EXPECT_GT(f.Count(10), 100);
}
