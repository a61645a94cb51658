/*
 * Checks how a map list is read from a text file and how a map is then chosen and loaded for the
 * view. Tests put list and map files on the test platform, run ReadMapListFile, and call
 * PrepareMap after it where a map is wanted, because the choice is made from the list in memory.
 * Both calls work on the station's centre and range, so what a test sets between them decides the
 * outcome. Results are read from the station, from the text rows of the screen and from the
 * platform's clock.
 */
#include "station/maps/maplist_station.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mapfiles/mapfile.h"
#include "platform/text.h"
#include "station/station.h"
#include "tests/support/test_platform.h"

namespace {

// Ends every line with CR LF, the last one included.
std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

std::string ListFile(const std::vector<std::string>& entries) {
  // The default range of 300 is not a power of two, so a reading that adopts it has to show 256.
  std::vector<std::string> l = {" 40.5 ,Default LAT", " 82.5 ,Default LON", " 300 ,Default range",
                                " 0 ,* BEGIN *"};
  l.insert(l.end(), entries.begin(), entries.end());
  return Join(l);
}

std::string MapText(double ppd) {
  MapFile m = NewMapFile(45, 90, ppd);
  // The arrays are read in pairs: (0, 6) opens a feature of colour 6, (10, 30) and (20, 40) are
  // its points, and (0, 0) is the end entry.
  m.x = {0, 10, 20, 0};
  m.y = {6, 30, 40, 0};
  m.featureNames = {"Border", "Labels begin here"};
  return WriteMapFile(m, true);
}

struct MapListStation : ::testing::Test {
  TestPlatform tp;
  // Declared after tp because the station is built on tp.pf(); members are destroyed in reverse
  // order, so the station goes first.
  std::unique_ptr<Station> st = std::make_unique<Station>(tp.pf());
  std::string LastRow() { return tp.screen.RowText(tp.screen.TextRows()); }
  bool ScreenShows(const std::string& text) {
    // Rows count from 1 and are searched one at a time, so a text running over two rows is not
    // found.
    for (int r = 1; r <= tp.screen.TextRows(); ++r)
      if (text::Find(tp.screen.RowText(r), text)) return true;
    return false;
  }
  // A failed ASSERT leaves only this helper; the test itself goes on.
  void Write(const std::string& name, const std::string& data) { ASSERT_TRUE(tp.files.WriteAll(name, data)); }
};

TEST_F(MapListStation, FirstStartTakesTheListDefaultsAsTheView) {
  Write("MAPLIST.USA", ListFile({"BIG.MAP,40,83,1000", "SMALL.MAP,40.5,82.5,100"}));
  st->config.mapListName = "OHIO.LST";   // not a MAPLIST name: the usual one is read
  ASSERT_TRUE(ReadMapListFile(*st, true));
  EXPECT_EQ(st->maps.mapList.fileName, "MAPLIST.USA");
  EXPECT_EQ(st->maps.mapList.count, 2);
  EXPECT_DOUBLE_EQ(st->maps.centre.lat, 40.5);
  EXPECT_DOUBLE_EQ(st->maps.centre.lon, 82.5);
  EXPECT_FLOAT_EQ(st->maps.range, 256);
  EXPECT_DOUBLE_EQ(st->maps.cursor.lat, 40.5);
  EXPECT_FALSE(ScreenShows("Hit HOME"));
}

TEST_F(MapListStation, LaterReadingsLeaveTheViewAndOfferTheDefault) {
  Write("MAPLIST.VEM", ListFile({"BIG.MAP,40,83,1000"}));
  st->config.mapListName = "MAPLIST.VEM";
  // A centre set before the reading marks the view as already chosen; the first-start test leaves
  // it untouched and gets the list's defaults.
  st->maps.centre = {10, 20};
  st->maps.range = 100;
  ASSERT_TRUE(ReadMapListFile(*st, true));
  EXPECT_DOUBLE_EQ(st->maps.centre.lat, 10);
  EXPECT_FLOAT_EQ(st->maps.range, 64);   // rounded down to a power of two
  EXPECT_DOUBLE_EQ(st->maps.cursor.lat, 40.5);   // the cursor goes to the default
  EXPECT_NE(text::Find(LastRow(), " Hit HOME to redraw map at new MAPLIST default  or ESC to return cursor here. "), 0);
}

TEST_F(MapListStation, MissingListsEndTheFirstStartOrFallBack) {
  st->config.mapListName = "MAPLIST.USA";
  EXPECT_FALSE(ReadMapListFile(*st, true));
  EXPECT_TRUE(st->core.ended);
  EXPECT_TRUE(ScreenShows("Can't run without MAPLIST.USA file!"));

  // The second station shares the platform, and so the screen, with the first. Its preset centre
  // makes the missing list a fallback instead of the end of the program.
  auto later = std::make_unique<Station>(tp.pf());
  later->maps.centre = {40, 83};
  later->maps.mapList.count = 7;
  later->config.mapListName = "MAPLIST.OHI";
  EXPECT_TRUE(ReadMapListFile(*later, true));
  EXPECT_FALSE(later->core.ended);
  EXPECT_TRUE(ScreenShows("FILE NOT FOUND"));
  EXPECT_EQ(later->maps.mapList.fileName, "MAPLIST.VEM");
  EXPECT_EQ(later->maps.mapList.count, 7);   // the list in memory stays
}

TEST_F(MapListStation, TooManyMapsWarnsAndKeepsThemAll) {
  std::vector<std::string> e;
  for (int i = 0; i < 175; ++i) e.push_back("M" + std::to_string(i) + ".MAP,40,80,100");
  Write("MAPLIST.USA", ListFile(e));
  const double before = tp.clock.Elapsed();
  ASSERT_TRUE(ReadMapListFile(*st, true));
  EXPECT_EQ(st->maps.mapList.count, kMapListCapacity);
  EXPECT_TRUE(ScreenShows("Too many MAPS in MAPLIST.map file"));
  EXPECT_TRUE(ScreenShows("Remove mapnames for maps you dont need from the file."));
  // The warning holds the reading up for four seconds of the platform's clock.
  EXPECT_NEAR(tp.clock.Elapsed() - before, 4, 0.01);
}

TEST_F(MapListStation, PrepareLoadsOnceThenReusesTheSlot) {
  Write("MAPLIST.USA", ListFile({"BIG.MAP,40,83,1000", "FINE.MAP,40.5,82.5,100"}));
  tp.files.MakeDir("MAPS");
  Write("MAPS\\BIG.MAP", MapText(50));
  Write("MAPS\\FINE.MAP", MapText(3000));
  ASSERT_TRUE(ReadMapListFile(*st, true));
  // The reading left the range at 256; 32 lies well inside the 100 of FINE.MAP, which is then
  // preferred to BIG.MAP.
  st->maps.range = 32;
  ASSERT_TRUE(PrepareMap(*st));
  // List entries count from 1, so 2 is FINE.MAP.
  EXPECT_EQ(st->maps.mapCache.chosenIndex, 2);
  EXPECT_EQ(CurrentMapSlot(st->maps.mapCache).name, "FINE.MAP    ");
  EXPECT_NE(text::Find(LastRow(), "   ******   LOADING  NEW  MAP  (FINE.MAP)  INTO  ON-LINE  MEMORY   ******   "), 0);
  // Wipes the first loading notice, which would otherwise still be found on the last row.
  tp.screen.Clear();
  ASSERT_TRUE(PrepareMap(*st));
  EXPECT_EQ(text::Find(LastRow(), "LOADING"), 0);   // already in memory
  // Range limits follow the map drawn: a 3000 ppd map allows 1/32 mile.
  st->maps.range = 0.01f;
  ASSERT_TRUE(PrepareMap(*st));
  EXPECT_FLOAT_EQ(st->maps.range, 0.03125f);
  st->maps.range = 20000;
  ASSERT_TRUE(PrepareMap(*st));
  // PrepareMap writes the limited range back to the station: 20000 becomes 8192, and the wide view
  // moves the choice to BIG.MAP.
  EXPECT_FLOAT_EQ(st->maps.range, 8192);
  EXPECT_EQ(CurrentMapSlot(st->maps.mapCache).name, "BIG.MAP     ");
  st->maps.range = 0.01f;   // the coarse map stops at 1/8 mile... once chosen again
  // The lock holds BIG.MAP; without it a range of 0.01 would choose FINE.MAP again, as above, and
  // stop at 1/32.
  st->maps.mapCache.lock = st->maps.mapCache.currentSlot;
  ASSERT_TRUE(PrepareMap(*st));
  EXPECT_FLOAT_EQ(st->maps.range, 0.125f);
}

TEST_F(MapListStation, NoMapEverFoundEndsTheProgram) {
  Write("MAPLIST.USA", ListFile({"GONE.MAP,40,83,1000"}));
  // Reading the list succeeds although GONE.MAP does not exist; the loss shows only when
  // PrepareMap tries to load it.
  ASSERT_TRUE(ReadMapListFile(*st, true));
  const double before = tp.clock.Elapsed();
  EXPECT_FALSE(PrepareMap(*st));
  EXPECT_TRUE(st->core.ended);
  EXPECT_GE(tp.clock.Elapsed() - before, 1);   // the missing-file pause
  EXPECT_TRUE(ScreenShows("Can't find MAPS!  Did you use PKUNZIP -d when you installed VEMO???"));
}

TEST(MapListStationTemplate, DemoAreaDrawsOhio) {
  TestPlatform tp({.stationDir = true});
  auto st = std::make_unique<Station>(tp.pf());
  ASSERT_TRUE(ReadMapListFile(*st, true));
  // West longitudes are positive here, so 83.00 lies in Ohio.
  st->maps.centre = {39.96, 83.00};
  st->maps.range = 32;
  ASSERT_TRUE(PrepareMap(*st));
  // The town map of central Ohio, with its county lines.
  const MapSlot& slot = CurrentMapSlot(st->maps.mapCache);
  EXPECT_EQ(text::Left(slot.name, 1), "C");
  EXPECT_GT(slot.entryCount, 500);
  bool columbus = false;
  // Label names are padded with blanks, hence the trim before comparing.
  for (int i = 0; i < slot.labelCount; ++i) columbus |= text::RTrim(slot.labels[i].name) == "Columbus";
  EXPECT_TRUE(columbus);
}

}  // namespace

TEST_F(MapListStation, ListSymbolTableReplacesTheSsidSymbols) {
  std::vector<std::string> l = {" 40.5 ,Default LAT", " 82.5 ,Default LON", " 300 ,Default range",
                                " 0 ,!APRS1<abcdefghijklmnopq", "* BEGIN *", "BIG.MAP,40,83,1000"};
  Write("MAPLIST.USA", Join(l));
  ASSERT_TRUE(ReadMapListFile(*st, true));
  // The 17 characters after the '<' become the table.
  EXPECT_EQ(st->maps.ssidSymbols, "abcdefghijklmnopq");
  // A list without one keeps the table as it is.
  Write("MAPLIST.USA", ListFile({"BIG.MAP,40,83,1000"}));
  ASSERT_TRUE(ReadMapListFile(*st, false));
  EXPECT_EQ(st->maps.ssidSymbols, "abcdefghijklmnopq");
}
