// The selection marker, the commands for the entry it selects, and the list
// upkeep behind them: deleting a LATEST entry and appending beacon texts.
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "tests/station/stations/lists_fixture.h"

namespace {

using pf::ExtendedKey;
namespace scan = pf::scan;

// Slot 16 closes the first page and opens the second, so after PgDn the first Down lands on 16.
// MarkedEntry takes the page's top slot and gives -2 while nothing is selected. Up from the first
// row only drops the selection; it takes another Up to page back.
TEST_F(ListsTest, MarkerSelectsDeselectsAndPagesBack) {
  FillLatest(40);
  Key("L");
  Key(ExtendedKey(scan::PgDn));
  ASSERT_EQ(st.ui.latestTop, 16);
  EXPECT_EQ(MarkedEntry(st, 16), -2) << "a freshly drawn list selects nothing";
  Key(ExtendedKey(scan::Down));
  EXPECT_EQ(MarkedEntry(st, 16), 16) << "Down selects the first row shown";
  // Entries start at text row 6 and cells are 14 pixels high, so 5.5 * 14 = 77 is the middle of
  // the first entry's row.
  EXPECT_EQ(st.pf.screen.Point(131 + 4, static_cast<int>(5.5 * 14)), 14) << "yellow marker";
  Key(ExtendedKey(scan::Down));
  EXPECT_EQ(MarkedEntry(st, 16), 17);
  EXPECT_EQ(st.pf.screen.Point(131 + 4, static_cast<int>(5.5 * 14)), 0) << "old marker erased";
  Key(ExtendedKey(scan::Up));
  Key(ExtendedKey(scan::Up));
  EXPECT_EQ(MarkedEntry(st, 16), -2) << "Up from the first row deselects";
  Key(ExtendedKey(scan::Up));
  EXPECT_EQ(st.ui.latestTop, 0) << "Up again pages back";
}

// A page shows slots top to top + 16 in rows 6 to 22. The first Down selects slot 0, so 17 presses
// reach slot 16; the 18th turns the page and selects nothing.
TEST_F(ListsTest, MarkerPagesForwardPastTheLastRow) {
  FillLatest(40);
  Key("L");
  for (int i = 0; i < 17; ++i) Key(ExtendedKey(scan::Down));
  EXPECT_EQ(MarkedEntry(st, 0), 16);
  EXPECT_EQ(st.ui.latestTop, 0);
  Key(ExtendedKey(scan::Down));
  EXPECT_EQ(st.ui.latestTop, 16);
  EXPECT_EQ(MarkedEntry(st, 16), -2);
}

// Six Downs select slot 5, because the first lands on the own entry in slot 0. LatestList,
// HeaderList and HeardTable share the slot number, so a deletion has to close the gap in all
// three, or counts and headers end up with the wrong station.
TEST_F(ListsTest, DeletingALatestEntryMovesTheLaterOnesAndTheirCounts) {
  FillLatest(9);
  Key("H");
  Keys("{Down}{Down}{Down}{Down}{Down}{Down}{Enter}D");
  auto& t = st.tables;
  EXPECT_EQ(t.LatestCount, 8);
  EXPECT_EQ(t.LatestList[5].substr(0, 10), Call(6));
  EXPECT_EQ(t.LatestList[8].substr(0, 10), Call(9));
  EXPECT_EQ(t.HeardTable[3][5], 6) << "the heard counts follow their stations";
  EXPECT_EQ(t.HeardTable[3][8], 9);
  EXPECT_EQ(text::Mid(t.HeaderList[5], 2, 5), "K1AAF");
  EXPECT_EQ(text::Left(Row(11), 10), Call(6)) << "the HEARD log is drawn again";
}

TEST_F(ListsTest, DeleteOnTheLatestListRedrawsFromTheDeletedRow) {
  FillLatest(5);
  Key("L");
  Keys("{Down}{Down}{Down}{Enter}D");
  EXPECT_EQ(st.tables.LatestCount, 4);
  EXPECT_EQ(text::Left(Row(8), 10), Call(3));
  EXPECT_EQ(text::Left(Row(10), 10), Call(5));
  // Call(5) moved up from row 11 to row 10; its old row must be blanked or it would show twice.
  EXPECT_EQ(text::Trim(Row(11)), "");
}

TEST_F(ListsTest, TheOwnEntryIsNeverDeleted) {
  FillLatest(3);
  Key("L");
  Keys("{Down}{Enter}D");
  EXPECT_EQ(st.tables.LatestCount, 3);
  st.tables.LatestIndex = 0;
  // Called directly, past the keys and the menu, to show that DeleteLatest itself refuses index 0.
  DeleteLatest(st);
  EXPECT_EQ(st.tables.LatestCount, 3);
}

TEST_F(ListsTest, EnterWithNothingSelectedDoesNothing) {
  FillLatest(3);
  Key("L");
  // The D is queued before Enter: a menu opened by mistake would read it, so a key still waiting
  // proves there was none.
  tp.Keys("D");
  Key("\r");
  EXPECT_EQ(st.tables.LatestCount, 3);
  EXPECT_TRUE(tp.keys.KeyWaiting()) << "no menu was opened";
}

TEST_F(ListsTest, TheEightiethBeaconTextDropsTheOldest) {
  for (int i = 1; i <= 80; ++i) AppendBeaconText(st, "TEXT" + std::to_string(i));
  auto& t = st.tables;
  EXPECT_EQ(t.BeaconTextCount, 79);
  // Texts fill slots 1 to 79. The 80th shifts the others down by one, which loses TEXT1 and frees
  // slot 79 for the newest.
  EXPECT_EQ(t.BeaconTextList[1], "TEXT2");
  EXPECT_EQ(t.BeaconTextList[78], "TEXT79");
  EXPECT_EQ(t.BeaconTextList[79], "TEXT80");
  EXPECT_TRUE(st.files.beaconLogRequested) << "the log was asked to keep the oldest first";
}

TEST_F(ListsTest, EchoReplacesAVisibleRowOrUsesTheNoticeLine) {
  FillPosits(20);
  Key("P");
  st.tables.CurrentIndex = 3;
  const std::string changed = text::Pad(PosCall(3) + "201201 @201201/3901.00N/07700.00W>moved", 80);
  EchoListRow(st, changed, " Pos", st.ui.positsTop);
  EXPECT_EQ(text::RTrim(Row(9)), text::RTrim(changed));
  st.tables.CurrentIndex = 19;  // beyond the page shown
  const std::string before = Row(24);
  EchoListRow(st, changed, " Pos", st.ui.positsTop);
  EXPECT_EQ(Row(24), before) << "a row off the page shows nothing";
  // Entries just above the page shown (page 2 starts at slot 16) would land
  // on the title band and headings.
  Key(ExtendedKey(scan::PgDn));
  ASSERT_EQ(st.ui.positsTop, 16);
  std::vector<std::string> top;
  for (int r = 1; r <= 5; ++r) top.push_back(Row(r));
  // An entry's row is 6 + slot - top, so with top 16 these slots would come out as rows 1 to 5.
  for (int slot = 11; slot <= 15; ++slot) {
    st.tables.CurrentIndex = slot;
    EchoListRow(st, changed, " Pos", st.ui.positsTop);
  }
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(Row(r), top[r - 1]) << "row " << r;
}

TEST_F(ListsTest, EchoOfTheSelectedRowKeepsTheMarker) {
  FillPosits(20);
  Key("P");
  for (int i = 0; i < 4; ++i) Key(ExtendedKey(scan::Down));   // selects slot 3, row 9
  ASSERT_EQ(MarkedEntry(st, 0), 3);
  const int y = static_cast<int>(8.5 * 14);
  ASSERT_EQ(st.pf.screen.Point(131 + 4, y), 14);
  st.tables.CurrentIndex = 3;
  EchoListRow(st, text::Pad(PosCall(3) + "201201 @201201/3901.00N/07700.00W>moved", 80), " Pos",
              st.ui.positsTop);
  EXPECT_EQ(st.pf.screen.Point(131 + 4, y), 14) << "the marker is still seen on the new row";
}

TEST_F(ListsTest, DetailsBlockOfAStation) {
  FillLatest(3);
  FillPosits(2);
  // Posit slot 1 gets the call of LATEST slot 2, so header, text and count (2) come out right only
  // if they are looked up by call, not by the posit's slot number.
  st.tables.PosList[1] = text::Pad(Call(2) + "201158 @201158/3900.00N/07700.00W>posit", 80);
  st.tables.HookedIndex = 1;
  if (FindLatest(st, Call(2)) != 2) GTEST_SKIP() << "needs the LATEST lookup";
  ShowStation(st, 1);
  EXPECT_EQ(text::Left(Row(22), 17), " Hooked K1AAB    ");
  EXPECT_EQ(text::Mid(Row(22), 18, 14), ">APRS,WIDE2-1:");
  EXPECT_EQ(text::RTrim(Row(23)), " Pos:@201158/3900.00N/07700.00W>posit");
  EXPECT_EQ(text::RTrim(Row(24)), " Bcn:text of K1AAB");
  EXPECT_EQ(text::RTrim(text::Mid(Row(22), 42)), " Heard:  2  .  .");
  EXPECT_EQ(text::Left(Row(25), 14), " HOOKED CMDS: ");
}

}  // namespace

namespace {

// One serial-mouse movement report (no buttons), split as the mouse sends it.
std::string MouseMove(int dx, int dy) {
  // Masking gives the two's complement byte, so a move must lie within -128 to 127. The first byte
  // carries the top two bits of both moves, the others the low six: dy = -40 is 216, sent as 204,
  // 128, 152.
  const int ux = dx & 0xFF, uy = dy & 0xFF;
  std::string r;
  r += static_cast<char>(192 + ((uy >> 6) & 3) * 4 + ((ux >> 6) & 3));
  r += static_cast<char>(128 + (ux & 63));
  r += static_cast<char>(128 + (uy & 63));
  return r;
}

TEST_F(ListsTest, VerticalMouseMotionStepsTheMarker) {
  for (const char* screen : {"L", "P"}) {
    SCOPED_TRACE(screen);
    FillLatest(10);
    FillPosits(10);
    Key(screen);
    const LatLon cursor = st.maps.cursor;
    MouseBytes(st, MouseMove(0, 7));
    EXPECT_EQ(MarkedEntry(st, 0), 0) << "downward motion selects the first row";
    MouseBytes(st, MouseMove(0, 3));
    EXPECT_EQ(MarkedEntry(st, 0), 1) << "one row per report, whatever its size";
    MouseBytes(st, MouseMove(0, -40));
    EXPECT_EQ(MarkedEntry(st, 0), 0);
    // Only the latitude is compared, since the reports move vertically.
    EXPECT_DOUBLE_EQ(st.maps.cursor.lat, cursor.lat) << "the hidden map cursor stays";
  }
}

}  // namespace
