// The list screens as the text grid shows them: bands, headings, rows, page
// notes and paging, through the keys that open and page them.
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "tests/station/stations/lists_fixture.h"

namespace {

using pf::ExtendedKey;
namespace scan = pf::scan;

// The own entry in slot 0 takes row 6, so slot n is expected in row 6 + n. Three stations and the
// own entry fill four of the page's 17 rows, which is why no page note may appear.
TEST_F(ListsTest, LatestScreenShowsBandHeadingsAndRows) {
  FillLatest(3);
  Key("L");
  EXPECT_EQ(st.ui.screenName, "LSL");
  EXPECT_EQ(text::Mid(Row(2), 5, 36), " LATEST BCNS time of latest receipt ");
  EXPECT_EQ(text::Mid(Row(2), 54, 25), " Hook with cursr & Enter ");
  // The heading fills all 80 columns, so it can be compared without trimming.
  EXPECT_EQ(Row(4), "UNIT      RECVED BEACON  TEXT               (Use > key to see full length lines)");
  EXPECT_EQ(text::Left(Row(5), 17), "--------  ------ ");
  EXPECT_EQ(text::RTrim(Row(6)), "N0CALL    201200 own beacon");
  EXPECT_EQ(text::RTrim(Row(7)), "K1AAA     201159 text of K1AAA");
  EXPECT_EQ(text::RTrim(Row(9)), "K1AAC     201159 text of K1AAC");
  EXPECT_EQ(text::Trim(Row(10)), "");
  // Find counts columns from 1 and gives 0 when the text is absent.
  EXPECT_EQ(text::Find(Row(5), "Pg"), 0) << "no page note below 17 entries";
}

// Pages start at slots 0, 16 and 32: they hold 17 rows but advance by 16, so the last row of one
// page is repeated as the first of the next. Slot 40 therefore lands in row 6 + 8 = 14 of the
// third page, and the rows after it must be blank.
TEST_F(ListsTest, FortyEntriesPageBySixteenAndWrapToTheFirstPage) {
  FillLatest(40);
  Key("L");
  EXPECT_EQ(text::Mid(Row(5), 71, 9), "Pg 1 of 3");
  EXPECT_EQ(text::Left(Row(22), 10), Call(16));
  Key(ExtendedKey(scan::PgDn));
  EXPECT_EQ(st.ui.latestTop, 16);
  EXPECT_EQ(text::Mid(Row(5), 71, 9), "Pg 2 of 3");
  EXPECT_EQ(text::Left(Row(6), 10), Call(16));
  EXPECT_EQ(text::Left(Row(22), 10), Call(32));
  Key(ExtendedKey(scan::PgDn));
  EXPECT_EQ(text::Mid(Row(5), 71, 9), "Pg 3 of 3");
  EXPECT_EQ(text::Left(Row(6), 10), Call(32));
  EXPECT_EQ(text::Left(Row(14), 10), Call(40));
  EXPECT_EQ(text::Trim(Row(15)), "");
  // Only forward paging wraps round; PgUp at the top stays put.
  Key(ExtendedKey(scan::PgDn));
  EXPECT_EQ(st.ui.latestTop, 0);
  EXPECT_EQ(text::Mid(Row(5), 71, 9), "Pg 1 of 3");
  Key(ExtendedKey(scan::PgUp));
  EXPECT_EQ(st.ui.latestTop, 0) << "paging back from the first page stays there";
}

TEST_F(ListsTest, HeardLogLeavesTheOwnRowEmptyAndShowsCounts) {
  FillLatest(9);
  // Column 2 is the hour before the one the fixture fills. The log runs from the newest hour back,
  // so K1AAE in slot 5 shows 5, then this 12, then a dot for an hour without packets.
  st.tables.HeardTable[2][5] = 12;
  Key("H");
  EXPECT_EQ(st.ui.screenName, "LSH");
  EXPECT_EQ(text::Mid(Row(2), 5, 38), " HEARD LOG (per hour for last 24 hrs) ");
  EXPECT_EQ(text::Mid(Row(2), 60, 17), " Use F1 for HELP ");
  EXPECT_EQ(text::RTrim(Row(4)), "Time(Hrs) 12 11 10");
  EXPECT_EQ(text::Trim(Row(6)), "");
  EXPECT_EQ(text::RTrim(Row(7)), "K1AAA      1  .  .");
  EXPECT_EQ(text::RTrim(Row(11)), "K1AAE      5 12  .");
}

// The call is padded so that the arrow falls in column 11, under the one in the heading. Column 1
// carries the header entry's own mark, a star for a station heard directly, which is why the two
// rows differ there.
TEST_F(ListsTest, DigipeaterListShowsHeadersFromTheArrow) {
  FillLatest(2);
  Key("D");
  EXPECT_EQ(st.ui.screenName, "LSD");
  EXPECT_EQ(text::Mid(Row(2), 5, 39), " DIGIPEATERS USED (raw packet headers) ");
  EXPECT_EQ(text::RTrim(Row(4)),
            "*FROM     >TO..,DIGI-1,DIGI-2*,DIGI-3....:   (* shows last digi heard by you)");
  EXPECT_EQ(Row(5), std::string(80, '-'));
  EXPECT_EQ(text::Trim(Row(6)), "") << "slot 0 has no header";
  EXPECT_EQ(text::RTrim(Row(7)), "*K1AAA    >APRS,WIDE2-1:");
  EXPECT_EQ(text::RTrim(Row(8)), " K1AAB    >APRS,WIDE2-1:");
}

// Column 10, between the call and the receipt time, shows one mark per record: T for the tracked
// slot, A for the alarm slot, # for a marked one. Slot 4 has none of these and must keep a blank.
TEST_F(ListsTest, PositsScreenMarksTrackedAlarmAndMarkedSlots) {
  FillPosits(4);
  st.tables.TrackedIndex = 1;
  st.tables.AlarmIndex = 2;
  st.tables.MarkFlag[3] = -1;
  st.tables.TrackCount = 51;
  Key("P");
  EXPECT_EQ(st.ui.screenName, "POSITS");
  EXPECT_EQ(text::Mid(Row(2), 3, 40), " POSITIONS  (80 yard Pos filter is on)  ");
  EXPECT_EQ(Row(4).substr(0, 61), "UNIT      RECVED ENTERED   LAT      LONG    CSE SPD Comments ");
  EXPECT_EQ(Row(5), "--------- ------ ------- ------------------$--- --- ----------------------------");
  EXPECT_EQ(text::RTrim(Row(7)), "W2P01    T201158 @201158/3900.00N/07700.00W>posit 1");
  EXPECT_EQ(text::Mid(Row(8), 10, 1), "A");
  EXPECT_EQ(text::Mid(Row(9), 10, 1), "#");
  EXPECT_EQ(text::Mid(Row(10), 10, 1), " ");
  EXPECT_EQ(text::Trim(Row(11)), "");
  EXPECT_EQ(text::RTrim(text::Mid(Row(25), 54)), "Track Memory is 25% full.");
  EXPECT_EQ(text::Left(Row(23), 15), " ! fixed site, ");
  EXPECT_EQ(text::Left(Row(24), 16), " * objs(violet),");
}

TEST_F(ListsTest, PositsTitleFollowsTheFinePositionFilter) {
  // Flags in these tables are switched on with -1. This one changes the title from the 80 yard
  // wording to the 30 ft one.
  st.rx.posFilter = -1;
  Key("P");
  EXPECT_EQ(text::Mid(Row(2), 3, 49), " P-Filter=30 ft and all WX/DF data will be saved ");
}

TEST_F(ListsTest, AllBeaconsListAndOnlyFromOneStation) {
  auto& t = st.tables;
  FillLatest(3);
  // i % 2 + 1 gives stations 2, 1, 2, so K1AAB sent texts 1 and 3 and K1AAA the one between. That
  // leaves a gap for the single-station list to close.
  for (int i = 1; i <= 3; ++i) AppendBeaconText(st, text::Pad(Call(i % 2 + 1) + "201150 beacon " + std::to_string(i), 120));
  Key("A");
  EXPECT_EQ(st.ui.screenName, "ALL");
  EXPECT_EQ(text::Mid(Row(2), 4, 45), " ALL BEACONS, SHOWN AT TIME OF FIRST RECEIPT ");
  EXPECT_EQ(text::RTrim(Row(4)), "STATION   RECVED BEACON TEXT");
  EXPECT_EQ(text::Trim(Row(6)), "") << "slot 0 is never written";
  EXPECT_EQ(text::RTrim(Row(7)), "K1AAB     201150 beacon 1");
  EXPECT_EQ(text::RTrim(Row(9)), "K1AAB     201150 beacon 3");

  t.LatestIndex = 2;
  // Unlike the full list, this one packs its matches from row 6 down, so a row no longer tells the
  // slot: texts 1 and 3 stand in rows 6 and 7.
  ShowOnlyFrom(st, t.LatestList[2]);
  EXPECT_EQ(text::Mid(Row(2), 18, 31), "ONLY FROM THE STATION K1AAB    ");
  EXPECT_EQ(text::RTrim(Row(6)), "K1AAB     201150 beacon 1");
  EXPECT_EQ(text::RTrim(Row(7)), "K1AAB     201150 beacon 3");
  EXPECT_EQ(text::Trim(Row(8)), "");
}

TEST_F(ListsTest, OtherPacketsNoteOnTheAllList) {
  st.rx.otherBcnsFilter = -1;
  Key("A");
  // The note is 51 characters long and starts in column 30, so it ends exactly in column 80.
  EXPECT_EQ(text::Mid(Row(3), 30, 51), "[*** While OTHERpkts is on, LOG is not updated ***]");
}

TEST_F(ListsTest, ViewScreenShowsTheRingOldestFirst) {
  for (int i = 0; i < kViewRingUsed; ++i) st.core.viewRing[i] = "LINE" + std::to_string(i);
  // This is the slot written last. The display starts one slot further on, wraps from the end of
  // the ring to slot 0 and finishes with the newest line in row 23.
  st.core.viewRingSlot = 4;  // slot 5 is the oldest
  Key("V");
  EXPECT_EQ(st.ui.screenName, "VIEW");
  EXPECT_EQ(text::RTrim(Row(25)),
            " VIEW MODE!  Colors show results of APRS parsing.  CANCEL WITH ANY OTHER SCREEN.");
  EXPECT_EQ(text::RTrim(Row(24)), " *** LAST 12 packets in VIEW BUFFER:");
  EXPECT_EQ(text::RTrim(Row(11)), " LINE5");
  EXPECT_EQ(text::RTrim(Row(23)), " LINE4");
}

TEST_F(ListsTest, SelectedPositsShowOnlyTheChosenClass) {
  FillPosits(3);
  // Column 44 is the symbol code, behind the longitude in columns 35 to 43. Changing it on one
  // record makes that the only one the class "DoW" picks, and it moves up to row 6.
  text::SetAt(st.tables.PosList[2], 44, '_');
  ShowSelected(st, "DoW");
  EXPECT_EQ(st.ui.screenName, "POSITS-J");
  EXPECT_EQ(text::Left(Row(6), 5), "W2P02");
  EXPECT_EQ(text::Trim(Row(7)), "");
  ShowSelected(st, "");
  EXPECT_EQ(text::Left(Row(6), 6), "N0CALL") << "no filter: every record";
  EXPECT_EQ(text::Left(Row(9), 5), "W2P03");
  // Without paging the rows run from 6 down to R - 3, above the notice line.
  FillPosits(30);
  // Slots 0 to 16 fill rows 6 to 22, so W2P16 is the last of the 30 to be shown.
  ShowSelected(st, "");
  EXPECT_EQ(text::Left(Row(21), 5), "W2P15");
  EXPECT_EQ(text::Left(Row(22), 5), "W2P16") << "the last row, R - 3";
  EXPECT_EQ(text::Trim(Row(23)), "");
  EXPECT_EQ(text::Left(Row(24), 6), " Just ");
}

TEST_F(ListsTest, TallScreenKeepsTheLayout) {
  // Row count, cell height and the screen's own row setting have to change together, since text
  // goes by row and the outline by pixel.
  st.core.textRows = 43;
  st.core.cellHeight = 8;
  st.pf.screen.SetTextRows(43);
  FillPosits(2);
  Key("P");
  EXPECT_EQ(text::RTrim(text::Mid(Row(43), 54)), "Track Memory is 0% full.");
  // The legend keeps its distance from the foot: row 41 of 43 here, row 23 of 25 on the normal
  // screen.
  EXPECT_EQ(text::Left(Row(41), 15), " ! fixed site, ");
  EXPECT_EQ(st.pf.screen.Point(0, 150), 3) << "the list outline on the left edge";
}

}  // namespace

namespace {

TEST_F(ListsTest, DxClusterModeTitles) {
  st.config.dxClusterFlag = -1;
  st.config.dxSpotFilter = 2;
  st.ui.dxMailCount = 2;
  // With the cluster flag on, the D screen lists this table as mail messages, so slot 1 appears in
  // row 7.
  st.tables.HeaderList[1] = "1234   1200      ALL       K1ABC 20-DEC 1200Z SUBJECT";
  const struct {
    const char* key;
    const char* name;
    int row, col;
    const char* shown;
  } cases[] = {
      {"L", "LSL", 2, 5, " LATEST  packet  from  each  station  "},
      {"D", "DXmsgs", 2, 5, " DX Active MAIL MESSAGES accumulated  "},
      {"D", "DXmsgs", 4, 1, "MSG     SIZE      TO        FROM  DATE   TIME  SUBJECT    "},
      {"D", "DXmsgs", 7, 1, "1234   1200      ALL       K1ABC 20-DEC 1200Z SUBJECT"},
      {"A", "ALL", 2, 3, " ALL DX SPOTS, ANNOUNCEMENTS & WEATHER  "},
      {"A", "ALL", 2, 60, " VHF spots only! "},
      {"A", "ALL", 4, 1, "DX de SPOTTER    FREQ     DX STATION   COMMENTS                       TIME"},
  };
  // The key is pressed again for every case, even when its screen is already up, so drawing a list
  // over itself must give the same result.
  for (const auto& c : cases) {
    Key(c.key);
    EXPECT_EQ(st.ui.screenName, c.name) << c.key;
    EXPECT_EQ(text::Mid(Row(c.row), c.col, static_cast<int>(std::string(c.shown).size())), c.shown)
        << c.key << " row " << c.row;
  }
}

TEST_F(ListsTest, GridSquareModeMarksThePositsBand) {
  st.config.gridSquareFlag = -1;
  Key("P");
  EXPECT_EQ(text::Mid(Row(2), 2, 25), "  POSIT VIA GRIDSQUARE  (");
  EXPECT_EQ(st.pf.screen.Point(300, 35), 12) << "the red bar under the band";
}

TEST_F(ListsTest, FullLengthLatestRowsTakeTwoRows) {
  FillLatest(2);
  // Call and time take 17 columns, so 63 of the 90 letters fit in the first row and the other 27
  // run on into row 8. The next station then starts in row 9 instead of 8.
  st.tables.LatestList[1] = text::Pad(Call(1) + "201159 " + std::string(90, 'x'), 120);
  Key(">");
  EXPECT_EQ(text::Right(Row(7), 3), "xxx");
  EXPECT_EQ(text::RTrim(Row(8)), std::string(27, 'x'));
  EXPECT_EQ(text::Left(Row(9), 10), Call(2));
}

}  // namespace

namespace {

// Rows are printed across the full width, where the outline's sides run at pixels 0 and 639.
// Printing must not wipe them out, so the sides are probed level with a printed row.
TEST_F(ListsTest, TallScreenOutlineSurvivesTheRows) {
  st.core.textRows = 43;
  st.core.cellHeight = 8;
  st.pf.screen.SetTextRows(43);
  FillLatest(20);
  FillPosits(20);
  for (int k = 1; k <= 20; ++k) st.tables.BeaconTextList[k] = text::Pad("K1BCN     201200 text", 120);
  // The texts were put straight into the table, not through AppendBeaconText, so the count has to
  // be set by hand.
  st.tables.BeaconTextCount = 20;
  struct Case {
    const char* key;
    int colour;
  };
  const Case cases[] = {{"L", 2}, {"H", 4}, {"D", 6}, {"P", 3}, {"A", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Key(c.key);
    const int y = 10 * 8 + 3;   // inside printed row 11
    EXPECT_EQ(st.pf.screen.Point(0, y), c.colour) << "left side";
    EXPECT_EQ(st.pf.screen.Point(639, y), c.colour) << "right side";
    EXPECT_EQ(st.pf.screen.Point(320, 180), c.colour) << "foot, under the blank row after the last entry";
  }
}

}  // namespace
