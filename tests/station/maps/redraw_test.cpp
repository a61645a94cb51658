// The full redraw: map lines by feature switch, dimming and dashes, the
// resolution cut-off, interruption by a key, labels, notes and zoom limits.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "mapfiles/mapfile.h"
#include "station/maps/maplist_station.h"
#include "station/maps/maps.h"
#include "tests/station/maps/map_fixture.h"

namespace {

// A map with one horizontal line of each colour k at map row 300 + 20 k,
// from map column 100 to 800 (ppd 900: rows 85 to 280 of the picture at
// range 16).
void StripedMap(MapFixture& f) {
  // Neighbouring lines lie 20 map rows apart, about 14 picture rows at range 16, so a probe along
  // one line does not touch the next.
  for (int k = 1; k <= 15; ++k) f.Feature(k, {{100, 300 + 20 * k}, {800, 300 + 20 * k}});
}

// The colours seen along the line of colour k.
std::set<int> ColoursOfLine(MapFixture& f, int k) {
  // Probes slot 0, where the fixture's map lies, so the origin and ppd used below belong to the
  // map that was drawn.
  const MapState& m = f.st.maps;
  const MapSlot& slot = m.mapCache.slots[0];
  const double y = ProjectY(m, slot.lat0) + (300 + 20 * k) * MapScale(m) / slot.ppd;
  const int iy = static_cast<int>(std::lround(y));
  std::set<int> seen;
  // Sampling starts at map column 150, 50 columns inside the line's left end, so the end point
  // itself plays no part. LonFactor stretches x but not y, hence it appears here and not in the
  // row above.
  const double x1 = ProjectX(m, slot.lon0) + 150 * MapScale(m) / slot.ppd * LonFactor(m);
  // A solid line leaves one number in the set. A dashed one leaves two, its own colour and the 0
  // of the gaps, which is why 100 columns are read instead of one.
  for (int x = static_cast<int>(x1); x < static_cast<int>(x1) + 100; ++x) seen.insert(f.tp.screen.Point(x, iy));
  return seen;
}

}  // namespace

// Dimming takes 8 off a bright colour (9 becomes 1, 14 becomes 6), but 12 keeps its colour and 8
// stays dashed in 8. The roads switch hides 4, 7 and 12, the water switch 3, the borders switch 6;
// the rows for 10 and 11 pin down neighbours that must survive.
TEST(Redraw, FeatureSwitchesHideAndDimColours) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*setup)(FeatureSwitches&);
    int colour;
    std::set<int> expected;
  } cases[] = {
      {"plain", [](FeatureSwitches&) {}, 9, {9}},
      {"dim", [](FeatureSwitches& f) { f.dim = -1; }, 9, {1}},
      {"dim road 12", [](FeatureSwitches& f) { f.dim = -1; }, 12, {12}},
      {"dim 14", [](FeatureSwitches& f) { f.dim = -1; }, 14, {6}},
      {"roads off 4", [](FeatureSwitches& f) { f.roads = 0; }, 4, {0}},
      {"roads off 7", [](FeatureSwitches& f) { f.roads = 0; }, 7, {0}},
      {"roads off 12", [](FeatureSwitches& f) { f.roads = 0; }, 12, {0}},
      {"roads off keep 10", [](FeatureSwitches& f) { f.roads = 0; }, 10, {10}},
      {"water off", [](FeatureSwitches& f) { f.water = 0; }, 3, {0}},
      {"water off keeps 11", [](FeatureSwitches& f) { f.water = 0; }, 11, {11}},
      {"borders off", [](FeatureSwitches& f) { f.borders = 0; }, 6, {0}},
      {"railroad dashed", [](FeatureSwitches&) {}, 8, {0, 8}},
      {"dim railroad dashed", [](FeatureSwitches& f) { f.dim = -1; }, 8, {0, 8}},
      {"all off", [](FeatureSwitches& f) { f.all = 0; }, 9, {0}},
  };
  for (const auto& c : cases) {
    // Each case gets its own fixture, so neither switches nor pixels carry over from the case
    // before.
    MapFixture f;
    StripedMap(f);
    // The switches must be set before RedrawMap, which reads them while it draws.
    c.setup(f.st.maps.features);
    RedrawMap(f.st);
    EXPECT_EQ(ColoursOfLine(f, c.colour), c.expected) << c.name;
  }
}

TEST(Redraw, BorderViewDimsTheMap) {
  MapFixture f;
  StripedMap(f);
  // The dim switch is left at its default here, so the drop from 11 to 3 (again 8 less) comes from
  // the border view alone.
  f.st.maps.borderView = true;
  RedrawMap(f.st);
  EXPECT_EQ(ColoursOfLine(f, 11), std::set<int>{3});
}

// What counts is how many pixels one map point covers. With 20 points per degree that is 7.8 at
// range 64, 31.25 at range 16 and 62.5 at range 8; the first two are still drawn, the last is not.
TEST(Redraw, CoarseMapIsNotDrawnWhenZoomedInTooFar) {
  for (double range : {8.0, 16.0, 64.0}) {
    MapFixture f(41, 78, 20);
    // Map row 10 at 20 points per degree is half a degree below the top edge at 41, which gives
    // latitude 40.5.
    f.Feature(15, {{5, 10}, {15, 10}});
    f.st.maps.range = static_cast<float>(range);
    RedrawMap(f.st);
    // The line runs along row 175 (latitude 40.5), left of the cursor.
    const bool drawn = f.Count(15, 200, 175, 300, 175) > 0;
    EXPECT_EQ(drawn, range >= 16) << range;
  }
}

TEST(Redraw, KeyStopsTheDrawingAndTheStations) {
  MapFixture f;
  StripedMap(f);
  f.AddStation(MakeRecord("OWN", 40, 77, '/'));
  // The key is queued before the redraw starts, so it is already waiting at the first check.
  f.tp.Keys("x");
  RedrawMap(f.st);
  EXPECT_TRUE(f.st.maps.drawInterrupted);
  EXPECT_EQ(ColoursOfLine(f, 1), std::set<int>{0});   // stopped at the first marker
  // The map's own colour 15 line runs near row 280, outside this box, so white pixels here could
  // come from the station but not from the map.
  EXPECT_EQ(f.Count(15, 300, 150, 340, 200), 0);      // the station was not drawn
  EXPECT_TRUE(f.tp.keys.KeyWaiting());                 // the key is left for the dispatcher

  // The same scene without a key is the control: it shows that the empty box above was due to the
  // interruption.
  MapFixture g;
  StripedMap(g);
  g.AddStation(MakeRecord("OWN", 40, 77, '/'));
  RedrawMap(g.st);
  EXPECT_FALSE(g.st.maps.drawInterrupted);
  EXPECT_GT(g.Count(15, 300, 150, 340, 200), 10);
}

TEST(Redraw, ScaleBarNotesAndLabels) {
  MapFixture f;
  f.Label("ANNAPOLIS", 40.1, 77.1, 16);
  f.Label("HIDDEN", 40.1, 76.9, 8);    // shown only at 8 miles or less
  f.st.maps.features.roads = 0;
  f.st.maps.features.calls = 0;
  // 100 tracks must read as 50%, so the note counts 200 as full.
  f.st.tables.TrackCount = 100;
  RedrawMap(f.st);
  const std::string bottom = f.tp.screen.RowText(25);
  // RowText takes rows from 1 but the string counts from 0. The bar fills character columns 15 to
  // 39, that is pixels 120 to 320 at 8 pixels each: the 200 pixels that stand for the range.
  EXPECT_EQ(bottom.substr(15, 24), "|<-- 16 Statute Mi -->  ");
  EXPECT_EQ(bottom[39], '|');
  EXPECT_EQ(bottom.substr(53, 22), "Track Memory is 50% fu");
  EXPECT_EQ(f.tp.screen.Point(120, 348), 14);
  EXPECT_EQ(f.tp.screen.Point(320, 349), 14);
  EXPECT_EQ(f.tp.screen.RowText(1).substr(17, 20), " Features OFF = C R ");
  EXPECT_EQ(f.tp.screen.RowText(1).substr(53, 19), "  Drawing  TEST.MAP");
  // The label ends just left of its point.
  const MapState& m = f.st.maps;
  // Text cells are 14 pixels high and 8 wide, and 9 is the length of the name. Latitude 40.1 is at
  // y 112.5, so row 8; longitude 77.1 is near x 254, so the name takes columns 23 to 31 and ends
  // at pixel 248. The column counts from 1, hence col - 1 below.
  const int row = static_cast<int>(std::lround(ProjectY(m, 40.1) / 14));
  const int col = static_cast<int>(std::lround(ProjectX(m, 77.1) / 8 - 9));
  EXPECT_EQ(f.tp.screen.RowText(row).substr(col - 1, 9), "ANNAPOLIS");
  // Every row is searched, so a label drawn in the wrong place would be caught too.
  bool hidden = false;
  for (int r = 1; r <= 25; ++r) hidden |= f.tp.screen.RowText(r).find("HIDDEN") != std::string::npos;
  EXPECT_FALSE(hidden);
}

// The first A switches off roads, water and labels but leaves borders and calls alone. The second
// goes back to the defaults instead of the earlier settings, so the borders and dim values changed
// beforehand are lost as well.
TEST(Redraw, FeaturesMenuAllOffAndOnRestoresEverything) {
  MapFixture f;
  // A reference, so the checks below see the live switches after each answer.
  FeatureSwitches& sw = f.st.maps.features;
  sw.borders = 0;
  sw.dim = -1;
  ApplyFeatureAnswer(f.st, 'A');
  EXPECT_EQ(sw.all, 0);
  EXPECT_EQ(sw.roads, 0);
  EXPECT_EQ(sw.water, 0);
  EXPECT_EQ(sw.labels, 0);
  EXPECT_EQ(sw.borders, 0);   // kept
  EXPECT_EQ(sw.calls, -1);    // kept
  ApplyFeatureAnswer(f.st, 'A');
  const FeatureSwitches fresh;
  EXPECT_EQ(sw.all, fresh.all);
  EXPECT_EQ(sw.roads, -1);
  EXPECT_EQ(sw.water, -1);
  EXPECT_EQ(sw.labels, -1);
  EXPECT_EQ(sw.borders, -1);
  EXPECT_EQ(sw.headings, -1);
  EXPECT_EQ(sw.dim, 0);
  // Each letter is given twice in a row; the pair must cancel out, as the roads and dim checks
  // after the loop confirm.
  for (char c : std::string("BCDHLRW")) {
    int before = 0;
    ApplyFeatureAnswer(f.st, c);
    ApplyFeatureAnswer(f.st, c);
    (void)before;
  }
  EXPECT_EQ(sw.roads, -1);
  EXPECT_EQ(sw.dim, 0);
}

// PgUp and PgDn change the range by a factor of 2, the Ctrl forms by 8 (16 becomes 2). The top
// limit is 8192, so 4096 stops there instead of reaching 32768. The lower limit depends on the
// map's detail: 0.125 at 900 points per degree, 0.03125 at 2400.
TEST(Redraw, ZoomKeysStopAtTheRangeLimits) {
  struct Case {
    double ppd;
    float start;
    void (*key)(Station&);
    float expected;
  } cases[] = {
      {900, 8192, MapKeyPgUp, 8192},
      {900, 4096, MapKeyCtrlPgUp, 8192},
      {900, 0.125f, MapKeyPgDn, 0.125f},
      {2400, 0.125f, MapKeyPgDn, 0.0625f},
      {2400, 0.03125f, MapKeyPgDn, 0.03125f},
      {900, 16, MapKeyCtrlPgDn, 2},
      {900, 16, MapKeyPgUp, 32},
  };
  for (const auto& c : cases) {
    MapFixture f(40.5, 77.5, c.ppd);
    f.st.maps.range = c.start;
    c.key(f.st);
    EXPECT_FLOAT_EQ(f.st.maps.range, c.expected) << c.ppd << " " << c.start;
  }
}

TEST(Redraw, HomeRecentresOnTheCursor) {
  MapFixture f;
  // The cursor is put away from the centre, so the new centre can be told from the old one.
  f.st.maps.cursor = LatLon{39.9, 77.2};
  MapKeyHome(f.st);
  EXPECT_DOUBLE_EQ(f.st.maps.centre.lat, 39.9);
  EXPECT_DOUBLE_EQ(f.st.maps.centre.lon, 77.2);
  EXPECT_EQ(f.st.ui.screenName, "MAP");
}

// h and w are half the spans in latitude and longitude. The height counts 1.3 times in the
// comparison; the larger side then gives b, 1 + 36 w or 1 + 60 h, and the range is the next power
// of two that holds it.
TEST(Redraw, FitAllStations) {
  MapFixture f;
  f.AddStation(MakeRecord("OWN", 0, 0, '/'));          // slot 0 is not counted
  f.AddStation(MakeRecord("A", 39.0, 77.0, '>'));
  f.AddStation(MakeRecord("B", 39.5, 76.0, '>'));
  // Were this station counted, its latitude of 0 would pull the centre down to 19.75.
  f.AddStation(MakeRecord("C", 0, 76.5, '>'));         // no latitude: skipped
  FitAllStations(f.st);
  // h = 0.25, w = 0.5: 0.325 < 0.5, so b = 1 + 36 x 0.5 = 19 -> 32.
  EXPECT_FLOAT_EQ(f.st.maps.range, 32);
  EXPECT_NEAR(f.st.maps.centre.lat, 39.25, 1e-9);
  EXPECT_NEAR(f.st.maps.centre.lon, 76.5, 1e-9);

  // Here the height decides: 1.3 x 1 is more than 0.25, so b = 1 + 60 x 1.
  MapFixture g;
  g.AddStation(MakeRecord("OWN", 0, 0, '/'));
  g.AddStation(MakeRecord("A", 38.0, 77.0, '>'));
  g.AddStation(MakeRecord("B", 40.0, 77.5, '>'));
  FitAllStations(g.st);
  // h = 1, w = 0.25: b = 61 -> 64 miles.
  EXPECT_FLOAT_EQ(g.st.maps.range, 64);
  EXPECT_NEAR(g.st.maps.centre.lat, 39, 1e-9);
  EXPECT_NEAR(g.st.maps.centre.lon, 77.25, 1e-9);
}

TEST(Redraw, NextStationWrapsAndWarnsOffScreen) {
  MapFixture f;
  f.AddStation(MakeRecord("OWN", 40, 77, '/'));
  // Five degrees north is over 3000 pixels above the centre at range 16, so hooking this station
  // must bring up the warning.
  f.AddStation(MakeRecord("FAR", 45, 77, '>'));
  // -1 means that no station is hooked yet; the first step then lands on slot 0.
  f.st.tables.HookedIndex = -1;
  MapKeyNextStation(f.st);
  EXPECT_EQ(f.st.tables.HookedIndex, 0);
  MapKeyNextStation(f.st);
  EXPECT_EQ(f.st.tables.HookedIndex, 1);
  EXPECT_NE(f.tp.screen.RowText(25).find("STATION IS OFF SCREEN"), std::string::npos);
  MapKeyNextStation(f.st);
  EXPECT_EQ(f.st.tables.HookedIndex, 0);
  MapKeyPrevStation(f.st);
  EXPECT_EQ(f.st.tables.HookedIndex, 1);
}

TEST(Redraw, EndAndPresetsRecallViews) {
  MapFixture f;
  f.st.maps.centre = LatLon{39, 76};
  f.st.maps.range = 32;
  SaveHomeView(f.st);
  // The view is moved away after saving, so End has something to bring back.
  f.st.maps.centre = LatLon{41, 78};
  f.st.maps.range = 4;
  MapKeyEnd(f.st);
  EXPECT_DOUBLE_EQ(f.st.maps.centre.lat, 39);
  EXPECT_FLOAT_EQ(f.st.maps.range, 32);

  // Presets go by odd numbers: 5 is index 1 and 7 is index 2.
  f.st.config.savedViews[1] = SavedView{38.5f, 76.5f, 8};   // preset 5
  MapKeyPreset(f.st, 5);
  EXPECT_NEAR(f.st.maps.centre.lat, 38.5, 1e-6);
  EXPECT_FLOAT_EQ(f.st.maps.range, 8);
  MapKeyPreset(f.st, 7);   // empty preset: nothing changes
  EXPECT_NEAR(f.st.maps.centre.lat, 38.5, 1e-6);
}

TEST(Redraw, BorderOverviewAndF3F4) {
  MapFixture f;
  MAPLIST& list = f.st.maps.mapList;
  list.fileName = "MAPLIST.USA";
  // Entries count from 1 and the fixture's TEST.MAP is entry 1, so the two new maps go into 2 and
  // 3.
  list.count = 3;
  list.entries[2] = MapListEntry{text::Pad("STATE.MAP", 12), 40, 77, 256};
  list.entries[3] = MapListEntry{text::Pad("TOWN.MAP", 12), 40, 77, 32};
  f.st.maps.range = 64;
  f.st.maps.borderView = true;
  RedrawMap(f.st);
  EXPECT_NE(f.tp.screen.RowText(24).find(" Showing BORDERS of all MAPS in  MAPLIST.USA  file with ranges of about 32mi."),
            std::string::npos);
  EXPECT_NE(f.tp.screen.RowText(25).find("Use F3 to see smaller maps"), std::string::npos);
  // TEST.MAP (64) is outlined in colour 8 + 6 = 14; TOWN.MAP (32) is not above MinBorderRange 32.
  const double scale = MapScale(f.st.maps);
  // An outline lies range / 60 degrees from the map's centre, one mile to a minute of latitude.
  // For 64 miles at 156.25 pixels per degree that is 167 pixels, so row 8.
  const int top = static_cast<int>(std::lround(175 - 64 * scale / 60));
  EXPECT_EQ(f.tp.screen.Point(320, top), 14);
  // F3 halves the limit to 16, which lets TOWN.MAP with its 32 miles through; F4 doubles it again.
  MapKeyF3(f.st);
  EXPECT_FLOAT_EQ(f.st.maps.minBorderRange, 16);
  const int townTop = static_cast<int>(std::lround(175 - 32 * scale / 60));
  EXPECT_EQ(f.tp.screen.Point(320, townTop), 13);   // 8 + 5
  MapKeyF4(f.st);
  EXPECT_FLOAT_EQ(f.st.maps.minBorderRange, 32);
}

TEST(Redraw, NewUserGuidanceAndFilterNote) {
  MapFixture f;
  f.st.core.newUserGuide = -1;
  f.st.maps.mapList.isDefaultList = true;
  f.st.maps.mapList.fileName = "MAPLIST.USA";
  f.st.maps.showJust = "DoM";
  // 0 means the filter is on and -1 that it is off, the values ShowJustMenu leaves behind.
  f.st.maps.filterActive = 0;
  RedrawMap(f.st);
  const pf::Screen& sc = f.tp.screen;
  EXPECT_EQ(sc.RowText(3).substr(51, 28), "Move cursor to your QTH with");
  EXPECT_EQ(sc.RowText(4).substr(51, 28), "(shft)arrows, NumLok off and");
  EXPECT_EQ(sc.RowText(5).substr(51, 28), "(ctrl) PgDn.  Then press I M");
  EXPECT_EQ(sc.RowText(19).substr(64, 15), "Use F1 for HELP");
  EXPECT_EQ(sc.RowText(20).substr(2, 17), "Using MAPLIST.USA");
  EXPECT_EQ(sc.RowText(21).substr(2, 17), "use F C to change");
  EXPECT_EQ(sc.RowText(1).substr(17, 27), "    ONLY Mobile Symbols    ");
}

TEST(Redraw, FitAllStationsReadsTheHemispheres) {
  // Stations south of the equator and east of Greenwich (negative in the
  // station's north/west-positive degrees) stay where they are.
  MapFixture f(-33, -150.5);
  f.AddStation(MakeRecord("OWN", 0, 0, '/'));
  f.AddStation(MakeRecord("SYD", -33.87, -151.21, '>'));
  f.AddStation(MakeRecord("NEW", -32.93, -151.78, '>'));
  FitAllStations(f.st);
  // The middle of -33.87 and -32.93. A lost sign would put the centre in the northern hemisphere.
  EXPECT_NEAR(f.st.maps.centre.lat, -33.40, 1e-6);
  EXPECT_NEAR(f.st.maps.centre.lon, -151.495, 1e-6);
  EXPECT_FLOAT_EQ(f.st.maps.range, 32);   // h = 0.47: b = 29.2 -> 32
}

TEST(Redraw, TooBigNoteOutlivesThePicture) {
  TestPlatform tp;
  Station st(tp.pf());
  tp.files.MakeDir("MAPS");
  // Three default values come first, then the BEGIN row, then one row per map with name, latitude,
  // longitude and range. The map's 100 miles exceed the default view's 64 at the same centre, so
  // it covers the view and gets chosen.
  std::string list = " 40.5 ,Default LAT\r\n 82.5 ,Default LON\r\n 64 ,Default range\r\n 0 ,* BEGIN *\r\n"
                     "BIG.MAP,40.5,82.5,100\r\n";
  ASSERT_TRUE(tp.files.WriteAll("MAPLIST.USA", list));
  MapFile big = NewMapFile(41, 83.5, 600);
  for (int i = 0; i < 3200; ++i) {
    // An x of 0 starts a new line and its y holds the colour, so every 100 points a marker and a
    // matching name are added: 32 lines in all.
    if (i % 100 == 0) {
      big.x.push_back(0);
      big.y.push_back(11);
      big.featureNames.push_back("Line");
    }
    // The 1 + keeps x off 0, which would be read as a marker.
    big.x.push_back(static_cast<int16_t>(1 + i % 1000));
    big.y.push_back(static_cast<int16_t>(1 + i / 10));
  }
  // A marker with colour 0 closes the data.
  big.x.push_back(0);
  big.y.push_back(0);
  ASSERT_TRUE(tp.files.WriteAll("MAPS\\BIG.MAP", WriteMapFile(big, false)));
  ASSERT_TRUE(ReadMapListFile(st, true));
  RedrawMap(st);
  EXPECT_NE(text::Find(tp.screen.RowText(tp.screen.TextRows() - 1), "is too big"), 0);   // the notice row
}
