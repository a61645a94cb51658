// The key dispatcher, the one-key menu and the status lines, driven by
// scripted keys on a headless station.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/keyboard.h"
#include "tests/station/stations/lists_fixture.h"

namespace {

using pf::ExtendedKey;
namespace scan = pf::scan;

using DispatchTest = ListsTest;

// Keys whose scan codes become a capital's after capitalising act as that key.
TEST_F(DispatchTest, ScanCodesOfSmallLettersActAsTheCapitalsKey) {
  // An extended key is a zero byte and a scan code. Capitalising it lowers codes 97 to 122 by 32
  // as if they were letters, so 113 becomes 81. Forty entries leave room to page by 16 twice
  // without reaching the end of the list.
  FillLatest(40);
  Key("L");
  Key(ExtendedKey(113));  // Alt-F10 pages like PgDn (81)
  EXPECT_EQ(st.ui.latestTop, 16);
  Key(ExtendedKey(113));
  EXPECT_EQ(st.ui.latestTop, 32);
  Key(ExtendedKey(105));  // Alt-F2 pages like PgUp (73)
  EXPECT_EQ(st.ui.latestTop, 16);
  Key(ExtendedKey(scan::CtrlPgDn));  // 118 -> 86, step 0 on a list: redrawn only
  EXPECT_EQ(st.ui.latestTop, 16);
  EXPECT_EQ(text::Left(Row(6), 10), Call(16));
  Key(ExtendedKey(103));  // Ctrl-F10 acts like Home (71), which a list turns into PgDn
  EXPECT_EQ(st.ui.latestTop, 32);
  Key(ExtendedKey(104));  // Alt-F1 moves the marker like Up (72): pages back
  EXPECT_EQ(st.ui.latestTop, 16);
}

// Code 97 less 32 is 65, the code of F7. Both layouts fit 350 pixel lines: 43 rows of 8 take 344
// and 25 rows of 14 take 350.
TEST_F(DispatchTest, CtrlF4TogglesTheRowsLikeF7) {
  st.core.maxTextRows = 43;
  Key(ExtendedKey(97));
  EXPECT_EQ(st.core.textRows, 43);
  EXPECT_EQ(st.core.cellHeight, 8);
  Key(ExtendedKey(scan::F7));
  EXPECT_EQ(st.core.textRows, 25);
  EXPECT_EQ(st.core.cellHeight, 14);
  st.core.maxTextRows = 25;
  Key(ExtendedKey(scan::F7));
  EXPECT_EQ(st.core.textRows, 25) << "an adapter without 43 rows stays at 25";
}

TEST_F(DispatchTest, OneCharacterKeysClearTheLastCommandTwoCharacterKeysKeepIt) {
  Key("p");
  EXPECT_EQ(st.ui.screenName, "POSITS") << "keys are capitalised";
  EXPECT_EQ(st.ui.lastCommand, "");
  Key(ExtendedKey(scan::Down));
  EXPECT_EQ(st.ui.lastCommand, ExtendedKey(scan::Down));
  // The exact comparison needs a clock that stands still between the key and this check.
  EXPECT_EQ(st.core.lastCommandTime, st.pf.clock.Timer());
}

// Both commands are pending for a single pass, and H leads to LSH where P would lead to POSITS.
// The queue has to be emptied as well, or H would run again on the next pass.
TEST_F(DispatchTest, QueuedCommandRunsBeforeTheKeyboard) {
  st.ui.queuedCommand = "H";
  tp.Keys("P");
  DispatchKey(st);
  EXPECT_EQ(st.ui.screenName, "LSH");
  EXPECT_TRUE(st.ui.queuedCommand.empty());
}

TEST_F(DispatchTest, ListScreensDropTheHookedStation) {
  FillPosits(3);
  st.tables.HookedIndex = 2;
  Key("L");
  EXPECT_EQ(st.tables.HookedIndex, -1);
}

// The stamp moves only when the reminder is due, so an unchanged stamp stands for no reminder.
// After the first one, 5 s is too soon, and 5 + 6 = 11 s is past the limit.
TEST_F(DispatchTest, NewBulletinReminderAtMostEveryTenSeconds) {
  st.msg.newBulletin = true;
  tp.clock.Advance(11);
  Key("Z");  // a key that does nothing still runs the tail
  EXPECT_EQ(text::Mid(Row(1), 18, 25), " NEW BULLETIN! CK B-PAGE ");
  const float first = st.ui.lastBulletinReminder;
  EXPECT_EQ(first, st.pf.clock.Timer());
  tp.clock.Advance(5);
  Key("Z");
  EXPECT_EQ(st.ui.lastBulletinReminder, first);
  tp.clock.Advance(6);
  Key("Z");
  EXPECT_EQ(st.ui.lastBulletinReminder, st.pf.clock.Timer());
}

// The key is due at 21 s, one second after the limit, so the menu has to return between the two.
// An empty string is also what Enter gives; menuTimedOut marks the time-out.
TEST_F(DispatchTest, MenuGivesUpAfterTwentySeconds) {
  tp.Keys("{Wait 21}X");
  const float start = st.pf.clock.Timer();
  EXPECT_EQ(MenuPrompt(st, "TEST MENU"), "");
  EXPECT_TRUE(st.ui.menuTimedOut);
  EXPECT_GE(st.pf.clock.Timer() - start, 20.0f);
  EXPECT_LT(st.pf.clock.Timer() - start, 21.0f);
  EXPECT_TRUE(tp.keys.KeyWaiting() || tp.keys.SecondsUntilKey() >= 0) << "the late key is kept";
  EXPECT_EQ(text::Trim(Row(25)), "") << "the menu row is blanked";
}

TEST_F(DispatchTest, MenuTakesAKeyInTimeInCapitals) {
  tp.Keys("{Wait 19}x");
  EXPECT_EQ(MenuPrompt(st, "TEST MENU"), "X");
  EXPECT_FALSE(st.ui.menuTimedOut);
  EXPECT_EQ(st.ui.lastCommand, "X");
  tp.Keys("{Enter}");
  EXPECT_EQ(MenuPrompt(st, "TEST MENU"), "") << "Enter is an empty choice";
}

// The timer counts seconds since midnight and falls back to 0 five seconds into the wait. A plain
// deadline of 86395 + 20 = 86415 would never be reached, as a day ends at 86400.
TEST_F(DispatchTest, MenuTimeOutSurvivesMidnight) {
  TestPlatformOptions o;
  o.startSeconds = 86395;
  TestPlatform late(o);
  Station s2(late.pf());
  late.Keys("{Wait 30}X");
  EXPECT_EQ(MenuPrompt(s2, "TEST MENU"), "");
  EXPECT_TRUE(s2.ui.menuTimedOut);
}

TEST_F(DispatchTest, FileZeroMemClearsAndShowsTheLatestList) {
  FillLatest(5);
  Keys("FZ");
  EXPECT_EQ(st.ui.screenName, "LSL");
}

TEST_F(DispatchTest, ModeLineShowsOneDeviceTheLastThatApplies) {
  ModeLine(st);
  EXPECT_EQ(text::RTrim(Row(23)),
            "| TNC | ScrnSvr | 15|gfl| junk |30/ 540|dgps|MYA RELAY      | USA | BEEPS");
  struct Case {
    void (*set)(Station&);
    const char* label;
  };
  // The order of the rows is the precedence under test. Flags stay set from one row to the next,
  // so each label must win over all those above it; a new device has to go in at its own rank.
  const Case cases[] = {
      {[](Station& s) { s.config.wxFlag = -1; }, "| WX  "},
      {[](Station& s) { s.config.mouseFlag = -1; }, "| T/M "},
      {[](Station& s) { s.config.dfFlag = -1; }, "| DF  "},
      {[](Station& s) { s.config.gpsTncFlag = -1; }, "| SPM "},
      {[](Station& s) { s.config.hspFlag = -1; }, "| HSP "},
      {[](Station& s) { s.config.gpsAuxFlag = -1; }, "| GPS "},
      {[](Station& s) { s.config.streetMapFlag = -1; }, "|STRTS"},
      {[](Station& s) { s.config.arnavFlag = -1; }, "|ARNAV"},
      {[](Station& s) { s.config.delormeFlag = -1; }, "|DLRME"},
      {[](Station& s) { s.gps.offGps = -1; }, "| OFF "},
  };
  for (const Case& c : cases) {  // each switched on beside the earlier ones
    c.set(st);
    ModeLine(st);
    EXPECT_EQ(text::Left(Row(23), 6), c.label);
  }
  // DFS gets a cell of its own in front of the device cell instead of replacing it, so OFF from
  // the last case still shows, five columns further right.
  st.config.dfspFlag = -1;
  st.config.beepsOffFlag = -1;
  ModeLine(st);
  EXPECT_EQ(text::Left(Row(23), 11), " DFS | OFF ");
  EXPECT_EQ(text::RTrim(Row(23)).substr(text::RTrim(Row(23)).size() - 7), "| beeps");
}

// Each text fits in two characters. Fractions are cut, not rounded: 45.9 gives 45, and 125 s gives
// 2m. From 600 s on the text is >9, and a time already past loses its sign.
TEST(TimeToGo, TextsBelowAMinuteMinutesAndBeyond) {
  const struct {
    double seconds;
    const char* shown;
  } cases[] = {{45, "45"}, {45.9, "45"}, {5, "5"}, {0, "0"}, {-3, "3"},
               {60, "1m"}, {125, "2m"}, {599, "9m"}, {600, ">9"}, {5000, ">9"}};
  for (const auto& c : cases) EXPECT_EQ(TimeToGoText(c.seconds), c.shown) << c.seconds;
}

TEST_F(DispatchTest, TopIndicatorsShowTheTimesToGo) {
  const float now = st.pf.clock.Timer();
  st.tx.NextStatusTime = now + 45;
  st.tx.NextPositionTime = now + 125;
  TopIndicators(st);
  EXPECT_EQ(text::RTrim(text::Mid(Row(1), 60)), " ToGo:B45 P2m");
  st.tx.txEnabled = 0;
  st.tx.NextPositionTime = now + 700;
  TopIndicators(st);
  EXPECT_EQ(text::RTrim(text::Mid(Row(1), 60)), " OFF! B45 P>9");
  // These eight characters from column 52 end just before the times to go, which start at column
  // 60.
  EXPECT_EQ(text::Mid(Row(1), 52, 8), "At 0000 ");
}

TEST_F(DispatchTest, TopIndicatorsModeLabelTheLastThatApplies) {
  st.config.dxClusterFlag = -1;
  TopIndicators(st);
  EXPECT_EQ(text::Mid(Row(2), 54, 25), " Mode is set to  DXclustr");
  // dxClusterFlag is still on here, so SLAVE has to win over it. Its label is padded to the width
  // of DXclustr, leaving no letters of the longer one behind.
  st.tx.masterSlave = -1;
  TopIndicators(st);
  EXPECT_EQ(text::Mid(Row(2), 54, 25), " Mode is set to  SLAVE   ");
}

}  // namespace

namespace {

TEST_F(DispatchTest, DosShellReturnsToTheGraphicsLayout) {
  // Starting from 43 rows makes the return to 25 visible. The shell command true exits at once, so
  // the test does not wait.
  st.core.textRows = 43;
  st.core.cellHeight = 8;
  st.pf.files.shellCommand = "true";
  Keys("FD");
  EXPECT_EQ(st.core.textRows, 25);
  EXPECT_EQ(st.core.cellHeight, 14);
  EXPECT_EQ(st.pf.screen.TextRows(), 25);
  EXPECT_TRUE(st.maps.redrawPending);
}

TEST_F(DispatchTest, UnlistedMenuLettersDoNothing) {
  FillLatest(3);
  Key("L");
  Keys("FQ");
  EXPECT_EQ(st.ui.screenName, "LSL");
  EXPECT_EQ(st.tables.LatestCount, 3);
  EXPECT_FALSE(st.core.ended);
}

// Each letter after C answers one menu: CFP and CWE go through two, CD through one.
TEST_F(DispatchTest, ControlsFiltersToggleAndShowThePositionList) {
  Keys("CFP");
  EXPECT_EQ(st.rx.posFilter, -1);
  EXPECT_EQ(st.ui.screenName, "POSITS");
  EXPECT_EQ(text::Mid(Row(2), 3, 49), " P-Filter=30 ft and all WX/DF data will be saved ");
  Keys("CFJ");
  EXPECT_EQ(st.rx.junkFilter, -1);
  Keys("CD");
  EXPECT_EQ(st.maps.deadReckoning, -1);
  Keys("CWE");
  EXPECT_EQ(st.tx.cwEnabled, -1);
}

}  // namespace

namespace {

// Three entries show at a time and the arrows step by three. Down goes from 1 to 4, the first Up
// back to 1, and the second wraps to 31, the start of the last three of 33.
TEST_F(DispatchTest, OnScreenHelpScrollsWithTheArrowsAndCloses) {
  st.ui.screenName = "MAP";
  Keys("{F1}O");
  ASSERT_EQ(st.ui.onScreenHelp, 1);
  Keys("{Down}");
  EXPECT_EQ(st.ui.onScreenHelp, 4);
  EXPECT_EQ(text::Left(Row(1), 16), " A ALL BCNS/DX  ");
  Keys("{Up}{Up}");
  EXPECT_EQ(st.ui.onScreenHelp, 31) << "Up from the first entry wraps to the last";
  Keys("Z");
  EXPECT_EQ(st.ui.onScreenHelp, 0) << "any other key closes it";
}

}  // namespace

namespace {

TEST_F(DispatchTest, F8MakesTheDeviceReadsDueNow) {
  // With both stamps at the current time nothing is due, so only F8 can put them more than
  // devicePeriod away.
  st.gps.lastGpsRead = st.gps.lastStreetsOutput = st.pf.clock.Timer();
  Key(pf::ExtendedKey(pf::scan::F8));
  const float now = st.pf.clock.Timer();
  EXPECT_GT(std::fabs(now - st.gps.lastGpsRead), st.config.devicePeriod);
  EXPECT_GT(std::fabs(now - st.gps.lastStreetsOutput), st.config.devicePeriod);
}

}  // namespace

namespace {

TEST_F(DispatchTest, F6TogglesQrt) {
  Key(pf::ExtendedKey(pf::scan::F6));
  EXPECT_EQ(st.tx.qrtFlag, -1);
  Key(pf::ExtendedKey(pf::scan::F6));
  EXPECT_EQ(st.tx.qrtFlag, 0);
}

}  // namespace

namespace {

// CBH empties the field that held the path, yet CBV has to bring the same path back.
TEST_F(DispatchTest, BandsSwitchThePathBetweenHfAndVhf) {
  st.config.unprotoPath = " VIA RELAY";
  Keys("CBH");
  EXPECT_EQ(st.config.hfFlag, -1);
  EXPECT_EQ(st.config.unprotoPath, "") << "RELAY is no path on HF";
  Keys("CBV");
  EXPECT_EQ(st.config.hfFlag, 0);
  EXPECT_EQ(st.config.unprotoPath, " VIA RELAY");
  Keys("CB2");
  EXPECT_TRUE(st.core.twoPortMode);
}

}  // namespace
