// The commands for a selected station through the headless station: the
// POSITS CMDS menu, moving with Insert, the own position typed in, net
// control and game moves; and pictures of the editor, POSITS and the map
// with objects when VEMO_SNAPSHOTS names a folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/keyboard.h"
#include "tests/station/transmit/objects_fixture.h"

namespace {

// POSITS with the marker on `slot`, then Enter for the CMDS menu and `key`.
std::string Cmds(int slot, const std::string& key) {
  std::string keys = "P";
  for (int i = 0; i <= slot; ++i) keys += "{Down}";
  return keys + "{Enter}" + key;
}

// A station with one received station W8AAA in slot 1 (40N 83.1W, symbol `symbol`).
struct WithStation : ObjRig {
  explicit WithStation(char symbol = '-') {
    ReceiveLine(st(), std::string("W8AAA>APRS:!4000.00N/08310.00W") + symbol + "home");
  }
};

TEST(ObjectCmds, MarksTrackAlarmAndUplinkOfTheSelectedStation) {
  struct Case {
    const char* key;
    char rowMark;                              // column 10 of its POSITS row
    std::function<bool(Station&)> holds;
  };
  const Case cases[] = {
      {"#", '#', [](Station& s) { return s.tables.MarkFlag[1] == -1; }},
      {"T", 'T', [](Station& s) { return s.tables.TrackedIndex == 1; }},
      {"A", 'A', [](Station& s) { return s.tables.AlarmIndex == 1; }},
      {"U", ' ', [](Station& s) { return text::At(s.tables.PosList[1], 18) == '+'; }},
      {"{Enter}", ' ', [](Station& s) { return text::At(s.tables.PosList[1], 18) == '!'; }},
      {"{Esc}", ' ', [](Station& s) { return s.tables.MarkFlag[1] == 0 && s.tables.TrackedIndex == -1; }},
  };
  for (const Case& c : cases) {
    WithStation o;
    o.Type(Cmds(1, c.key), 0.2);
    EXPECT_TRUE(c.holds(o.st())) << c.key;
    EXPECT_EQ(o.rig.Row(7)[9], c.rowMark) << c.key;
  }
  // The same key again takes each back.
  WithStation o;
  o.Type(Cmds(1, "#") + "{Up}{Enter}T{Up}{Enter}A{Up}{Enter}#{Up}{Enter}T{Up}{Enter}A", 0.2);
  EXPECT_EQ(o.st().tables.MarkFlag[1], 0);
  EXPECT_EQ(o.st().tables.TrackedIndex, -1);
  EXPECT_EQ(o.st().tables.AlarmIndex, -1);
}

TEST(ObjectCmds, UplinkTakesAStationOverAndBackAndNeverTheOwnStation) {
  WithStation o;
  o.Type(Cmds(1, "U"), 0.5);
  ASSERT_FALSE(o.Sent().empty());
  // Due at once; a station that sent no time stamp goes out with the time of sending.
  EXPECT_EQ(o.Sent().back(), ";W8AAA    *201200/4000.00N/08310.00W-home");
  o.Type(Cmds(1, "U"), 0.5);
  EXPECT_EQ(text::At(o.st().tables.PosList[1], 18), '*');
  o.frames.clear();
  o.Step(120);
  EXPECT_TRUE(o.frames.empty());
  // With uplinks off, U marks it but leaves the schedule alone.
  o.st().tx.uplinkFlag = 0;
  o.st().tables.ObjectNextTime[1] = 12345;
  o.Type(Cmds(1, "U"), 0.2);
  EXPECT_EQ(text::At(o.st().tables.PosList[1], 18), '+');
  EXPECT_EQ(o.st().tables.ObjectNextTime[1], 12345);
  // Slot 0 is the own position report.
  const std::string own = o.st().tables.PosList[0];
  o.tp().speaker.bells = 0;
  o.Type(Cmds(0, "U"), 0.2);
  EXPECT_EQ(o.st().tables.PosList[0], own);
  EXPECT_EQ(o.tp().speaker.bells, 1);
}

TEST(ObjectCmds, HomeLimitsTheRangeToTheSymbolsWindow) {
  struct Case {
    char symbol;
    float range, want;
  } cases[] = {{'q', 16, 128}, {'q', 1024, 512}, {'q', 256, 256}, {'c', 8, 1024},
               {'i', 2048, 1024}, {'i', 64, 512}, {'-', 128, 64}, {'-', 2, 8}, {'-', 16, 16}};
  for (const Case& c : cases) {
    WithStation o(c.symbol);
    o.st().maps.range = c.range;
    o.Type(Cmds(1, "H"), 0.2);
    EXPECT_EQ(o.st().maps.range, c.want) << c.symbol << " " << c.range;
    EXPECT_EQ(o.st().ui.screenName, "MAP");
    EXPECT_NEAR(o.st().maps.centre.lat, 40.0, 1e-6);
  }
}

TEST(ObjectCmds, MoveAStationWithInsertMakesItOurs) {
  WithStation o;
  o.Type(Cmds(1, "M"), 0.2);
  ASSERT_EQ(o.st().ui.screenName, "MAP");
  ASSERT_EQ(o.st().tables.HookedIndex, 1);
  o.st().maps.cursor = {40.5, 83.25};   // the operator moved the cursor
  o.Type("{Ins}{Enter}{Enter}{Enter}moved{Enter}{Enter}y{Enter}", 0.5);
  EXPECT_EQ(text::RTrim(o.st().tables.PosList[1]), "W8AAA     201200 +201200/4030.00N/08315.00W-moved");
  EXPECT_EQ(o.st().tables.ObjectInterval[1], 9.5f) << "restarted at 5 s and sent once";
  EXPECT_EQ(o.Sent().back(), ";W8AAA    *201200/4030.00N/08315.00W-moved");
  EXPECT_EQ(o.st().tables.HookedIndex, -1);
  // A station reporting course and speed keeps every character of its comment.
  ReceiveLine(o.st(), "W8BBB>APRS:!4001.00N/08311.00W>090/025Going home");
  const int bbb = o.Slot("W8BBB");
  o.Type(Cmds(bbb, "M") + "{Ins}{Enter}{Enter}{Enter}{Enter}{Enter}y{Enter}", 0.5);
  EXPECT_EQ(text::RTrim(text::Mid(o.st().tables.PosList[bbb], 44)), ">090/025/Going home");
  o.Type(Cmds(bbb, "M") + "{Ins}{Enter}{Enter}030{Enter}{Enter}{Enter}y{Enter}", 0.5);
  EXPECT_EQ(text::RTrim(text::Mid(o.st().tables.PosList[bbb], 44)), ">090/030/Going home");
  // A no at the confirmation changes nothing.
  o.Type(Cmds(1, "C"), 0.2);
  const std::string before = o.st().tables.PosList[1];
  o.st().maps.cursor = {41, 84};
  o.Type("{Ins}{Enter}{Enter}{Enter}{Enter}{Enter}n{Enter}", 0.5);
  EXPECT_EQ(o.st().tables.PosList[1], before);
}

TEST(ObjectCmds, TheOperatorsMoveLandsInMasterAndSlaveModeToo) {
  for (int role : {1, -1}) {
    WithStation o;
    o.Type(Cmds(1, "U"), 0.2);
    o.st().tx.masterSlave = role;
    o.Type(Cmds(1, "M"), 0.2);
    o.st().maps.cursor = {40.5, 83.25};
    o.Type("{Ins}" + std::string(kDefaults), 0.5);
    EXPECT_EQ(text::Mid(o.st().tables.PosList[1], 26, 18), "4030.00N/08315.00W") << role;
    EXPECT_EQ(o.Sent().back(), ";W8AAA    *201200/4030.00N/08315.00W-home") << role;
  }
}

TEST(ObjectCmds, OwnPositionTypedInMovesTheOwnStationAndItsPosit) {
  ObjRig o;
  o.st().core.newUserGuide = -1;
  o.st().tx.posInterval = 600;
  o.Type("IM4010.00N{Enter}08255.50W{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}y{Enter}", 0.2);
  const std::string own = o.st().tables.PosList[0];
  EXPECT_EQ(text::Mid(own, 18, 26), "@201200/4010.00N/08255.50W");
  EXPECT_EQ(text::At(own, 44), '-') << "symbol kept";
  EXPECT_EQ(o.st().tx.posInterval, 5);
  EXPECT_EQ(o.st().core.newUserGuide, 0);
  EXPECT_NEAR(o.st().config.surveyLat, 40 + 10.0 / 60, 1e-4);
  EXPECT_TRUE(o.Sent().empty()) << "the own station goes out as a posit, not as an object";
  // A cancelled entry leaves the surveyed position alone, even when the own
  // station has moved since (a GPS).
  text::SetMid(o.st().tables.PosList[0], 26, "4020.00N/08250.00W");
  o.Type("IM{Enter}{Enter}{Esc}", 0.2);
  EXPECT_NEAR(o.st().config.surveyLat, 40 + 10.0 / 60, 1e-4);
}

TEST(ObjectCmds, NetControlOnWithItsPeriodAndOff) {
  ObjRig o;
  o.Type("{Ctrl-N}30{Enter}{Tab}", 0.2);
  EXPECT_EQ(o.st().tx.netControl, -1);
  EXPECT_EQ(o.st().tx.cyclePeriod, 30);
  EXPECT_TRUE(o.rig.ScreenHas("CAUTION!  NETCON is enabled!"));
  o.Type("{Ctrl-N}", 0.2);
  EXPECT_EQ(o.st().tx.netControl, 0);
  EXPECT_FALSE(o.rig.ScreenHas("CAUTION!  NETCON is enabled!"));
  for (const char* refused : {"abc", "0.5", "-3", "{Esc}", ""}) {
    ObjRig r;
    r.Type(std::string("{Ctrl-N}") + refused + "{Enter}", 0.2);
    EXPECT_EQ(r.st().tx.netControl, 0) << refused;
  }
}

TEST(ObjectCmds, GameMovesNumberThemselvesAndSendOnlyThePieceMoved) {
  ObjRig o;
  o.st().tx.gameFlag = -1;
  ClearGameCounters(o.st());
  o.st().tx.opponentMove = 7;
  o.Type("IA{Enter}{Enter}P1{Enter}", 0.5);
  o.Type("IA4000.00N{Enter}{Enter}P2{Enter}", 0.5);
  EXPECT_EQ(text::At(o.Rec("P1"), 18), '*') << "only the piece moved now is sent";
  o.Type(Cmds(o.Slot("P1"), "M"), 0.2);
  o.st().maps.cursor = {39.9, 83.1};
  o.Type("{Ins}", 0.5);
  EXPECT_EQ(text::Mid(o.Rec("P1"), 18), text::Pad("+201200/3954.00N/08306.00W/Move # 3", 63));
  EXPECT_EQ(text::At(o.Rec("P2"), 18), '*');
  EXPECT_EQ(o.Sent().back(), ";P1       *201200/3954.00N/08306.00W/Move # 3");
  EXPECT_EQ(text::Mid(o.rig.Row(2), 20, 22), "My Move # 3    His # 7");
}

void Shoot(ObjRig& o, const std::string& name) {
  const char* dir = std::getenv("VEMO_SNAPSHOTS");
  ASSERT_TRUE(o.st().pf.screen.WritePng(std::string(dir) + "/" + name + ".png"));
}

TEST(ObjectCmds, Snapshots) {
  if (!std::getenv("VEMO_SNAPSHOTS")) GTEST_SKIP() << "set VEMO_SNAPSHOTS to a folder to write the pictures";
  pf::LoadPcFonts();
  {
    WithStation o;
    o.Type("IA{Enter}{Enter}EVENT{Enter}OC25{Enter}{Enter}Field day, 146.52", 0);  // stops in the editor
    Shoot(o, "object_editor");
  }
  WithStation o;
  o.Type("IA{Enter}{Enter}EVENT{Enter}" + std::string(kDefaults));
  o.st().maps.cursor = {39.87, 82.98};  // the area reaches from the centre to the cursor
  o.Type("IA3950.00N{Enter}08310.00W{Enter}AREA{Enter}OABN{Enter}{Enter}{Enter}y{Enter}");
  o.Type("IU{F5}{Enter}", 0.5);
  o.st().maps.cursor = {39.98, 83.05};
  o.Type("{F5}{Enter}", 0.5);
  o.Type(Cmds(o.Slot("EVENT"), "K") + " ", 0.5);
  o.st().maps.range = 16;
  o.st().maps.centre = {39.95, 83.03};
  RedrawMap(o.st());
  Shoot(o, "map_with_objects");
  o.Type(Cmds(1, "T") + "{Enter}#", 0.2);
  Shoot(o, "posits_after_cmds");
}

}  // namespace
