// The Find command: a callsign on a list screen and on the map, and a
// Maidenhead grid square that recentres the map.
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "tests/station/stations/lists_fixture.h"

namespace {

// Types the Find command (O, F, a text and Enter) into a headless station and checks where it
// lands: the found slot, page top, screen name, map centre or message row. SetUp first feeds a
// probe text to the input prompt and skips the test if the prompt does not return it. Each test
// then chooses the screen, because a callsign is shown differently on a list and on the map.
class FindTest : public ListsTest {
 protected:
  void SetUp() override {
    tp.Keys("X{Enter}");
    const bool typed = PromptInput(st, "probe") == "X";
    tp.keys.Discard();
    if (!typed) GTEST_SKIP() << "needs the typed-input prompt";
  }
};

TEST_F(FindTest, CallsignOnTheLatestListShowsItsPageFramedWithTheMenuOpen) {
  FillLatest(40);
  st.tables.LatestList[20] = text::Pad("N3XYZ     201159 first", 120);
  st.tables.LatestList[37] = text::Pad("N3ABC     201159 second", 120);
  Key("L");
  Keys("OFn3{Enter}{Esc}");
  EXPECT_EQ(st.tables.LatestIndex, 37) << "the last matching entry";
  EXPECT_EQ(st.ui.latestTop, 32);
  EXPECT_EQ(st.ui.screenName, "LSL");
  EXPECT_EQ(MarkedEntry(st, 32), 37) << "the found entry is selected";
  EXPECT_EQ(st.pf.screen.Point(300, 10 * 14), 14) << "its row is framed in yellow";
  EXPECT_EQ(st.ui.lastCommand, "") << "the L-LIST menu took the Esc";
}

TEST_F(FindTest, CallsignOnThePositsScreenPrefersThePositionList) {
  FillLatest(5);
  FillPosits(20);
  Key("P");
  Keys("OFw2p18{Enter}{Esc}");
  EXPECT_EQ(st.tables.CurrentIndex, 18);
  EXPECT_EQ(st.ui.positsTop, 16);
  EXPECT_EQ(st.ui.screenName, "POSITS");
  EXPECT_EQ(MarkedEntry(st, 16), 18);
}

TEST_F(FindTest, UnknownCallsignSaysNotFound) {
  FillLatest(5);
  Key("L");
  Keys("OFZZ9ZZ{Enter}");
  EXPECT_EQ(text::Mid(Row(23), 2, 24), "STATION ZZ9ZZ NOT FOUND!");
  EXPECT_EQ(tp.speaker.bells, 1);
}

TEST_F(FindTest, GridSquareRecentresTheMap) {
  st.ui.screenName = "MAP";
  st.maps.range = 8;
  Keys("OF[FM18{Enter}");
  // FM spans 80 to 60 W and 30 to 40 N; 18 narrows that to 78 to 76 W and 38 to 39 N, with its
  // centre at 38.5, 77. West is positive.
  EXPECT_NEAR(st.maps.centre.lat, 38.5, 1e-6);
  EXPECT_NEAR(st.maps.centre.lon, 77.0, 1e-6);
  EXPECT_EQ(st.maps.range, 64);
  st.maps.range = 2048;
  st.core.ended = false;  // no map files here: the redraw gave up and ended the run
  Keys("OF[FM18ab{Enter}");
  EXPECT_EQ(st.maps.range, 512);
  // Subsquare "a" covers the first 5 minutes east of 78 W and "b" the second 2.5 minutes north of
  // 38 N; the half steps reach its centre.
  EXPECT_NEAR(st.maps.centre.lon, 78.0 - 2.5 / 60, 1e-6);
  EXPECT_NEAR(st.maps.centre.lat, 38.0 + 2.5 / 60 + 1.25 / 60, 1e-6);
}

TEST_F(FindTest, ShortGridSquareIsNoMatch) {
  st.ui.screenName = "MAP";
  st.maps.centre = {40, 80};
  Keys("OF[FM{Enter}");
  EXPECT_EQ(st.maps.centre.lat, 40);
  EXPECT_EQ(text::Mid(Row(23), 2, 22), "STATION [FM NOT FOUND!");
}

TEST_F(FindTest, CallsignOnTheMapHomesTheCursorWithoutRecentring) {
  FillPosits(3);
  // This position differs from the map centre, so a recentring would show.
  st.tables.PosList[2] = text::Pad(PosCall(2) + "201158 @201158/3830.00N/07630.00W>x", 80);
  st.ui.screenName = "MAP";
  st.maps.centre = {40, 80};
  Keys("OFW2P02{Enter}");
  EXPECT_EQ(st.tables.CurrentIndex, 2);
  EXPECT_EQ(st.maps.centre.lat, 40) << "the map is not recentred";
}

TEST_F(FindTest, LatestEntryWithoutPositionOnTheMapShowsItsDetails) {
  FillLatest(3);
  st.ui.screenName = "MAP";
  // K1AAB is in LATEST slot 2 but in no position record.
  Keys("OFK1AAB{Enter}");
  EXPECT_EQ(text::Left(Row(22), 17), " CALL:  K1AAB    ");
  EXPECT_EQ(text::RTrim(Row(24)), " Bcn:text of K1AAB");
}

}  // namespace
