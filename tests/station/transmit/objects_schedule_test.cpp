// When own objects go out, and what a user can do to them without losing
// them: kills and their schedule, deletion, reorder, backup and reload, and
// received reports under the same name.
#include <gtest/gtest.h>

#include "station/files/files.h"
#include "tests/station/transmit/objects_fixture.h"

namespace {

// The information field of an APRS object: ';', the name padded to nine characters, '*' for alive
// or '_' for killed, the time stamp, the position and then the comment. The two constants differ
// only in that one mark, so Gaps tells live frames from kills by comparing the whole text.
const std::string kEvent = ";EVENT    *201200/3957.00N/08300.00W/object";
const std::string kKilled = ";EVENT    _201200/3957.00N/08300.00W/object";

// The POSITS screen with the marker on slot `slot` (the own station is row 0).
std::string OnPosits(int slot) {
  std::string keys = "P";
  // One Down more than the slot number, because the first one lands on row 0: slot 1 needs two.
  for (int i = 0; i <= slot; ++i) keys += "{Down}";
  return keys + "{Enter}";  // and the CMDS menu
}

// Makes EVENT through the editor with every default. Type runs on for one more second, so the
// first frame is already in `frames` when a test body starts; tests that expect silence clear the
// list first.
struct WithEvent : ObjRig {
  WithEvent() { Type("IA{Enter}{Enter}EVENT{Enter}" + std::string(kDefaults)); }
  // Looked up by name on each call, since a reorder or a deletion changes slot numbers.
  int slot() { return Slot("EVENT"); }
};

TEST(ObjectSchedule, AnEditRestartsAt5AndTheIntervalGrows) {
  WithEvent o;
  // The five gaps checked below add up to about 158 s, so 200 s holds them all.
  o.Step(200);
  // Sent at once, then after 9.5, 16.25, 26.375, 41.56, 64.3 s (1.5 x + 2 each time).
  const std::vector<double> want = {9.5, 16.25, 26.375, 41.5625, 64.34};
  const auto gaps = o.Gaps(kEvent);
  ASSERT_GE(gaps.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(gaps[k], want[k], 1.0) << k;  // plus the waits before sending
  EXPECT_LE(o.st().tx.objects.earliestDue, o.st().tables.ObjectNextTime[o.slot()]);
}

TEST(ObjectSchedule, TheIntervalStopsGrowingAtTheMaximumPeriod) {
  // A configured maximum below 600 s means 1200 s.
  for (auto [configured, ceiling] : {std::pair{600.0f, 600.0f}, {900.0f, 900.0f}, {300.0f, 1200.0f}}) {
    WithEvent o;
    o.st().config.maxPacketPeriod = configured;
    // Long enough for the slowest case: growing by 1.5 x + 2, the interval passes 774 and 1164 s
    // before 1200 s caps it, and the second gap of 1200 s ends near 5830 s.
    o.Step(6000, 0.5);
    const auto gaps = o.Gaps(kEvent);
    ASSERT_GE(gaps.size(), 3u);
    EXPECT_NEAR(gaps.back(), ceiling, 1.6) << configured;
    EXPECT_EQ(o.st().tables.ObjectInterval[o.slot()], ceiling) << configured;
  }
}

TEST(ObjectSchedule, NothingGoesOutWithUplinksOffTransmitOffOrQrt) {
  const std::function<void(Station&)> offs[] = {
      [](Station& s) { s.tx.uplinkFlag = 0; },
      [](Station& s) { s.tx.txEnabled = 0; },
      [](Station& s) { s.tx.qrtFlag = -1; },
  };
  for (const auto& off : offs) {
    WithEvent o;
    o.frames.clear();
    off(o.st());
    // With sending on, about four frames would fall due in this time (after 9.5, 16.25, 26.4 and
    // 41.6 s).
    o.Step(120);
    EXPECT_TRUE(o.frames.empty());
  }
  WithEvent manual;
  manual.frames.clear();
  manual.st().tx.txEnabled = 0;
  const float next = manual.st().tables.ObjectNextTime[manual.slot()];
  SendObjectsPass(manual.st(), true);
  EXPECT_EQ(manual.Sent().back(), kEvent) << "a manual send goes out with transmitting off";
  EXPECT_EQ(manual.st().tables.ObjectNextTime[manual.slot()], next) << "and leaves the schedule";
}

TEST(ObjectSchedule, AKillIsSentOnItsOwnScheduleUntilDeletedThenNeverAgain) {
  WithEvent o;
  // Lets the live interval grow first, so the gaps after the kill show a fresh start and not a
  // continuation.
  o.Step(30);
  // Delete refused while the object is uplinked.
  o.Type(OnPosits(o.slot()) + "D");
  EXPECT_EQ(text::At(o.Rec("EVENT"), 18), '+');
  EXPECT_TRUE(o.rig.ScreenHas("KILL vice DELETE your own OBJ"));
  o.Type(OnPosits(o.slot()) + "K");
  EXPECT_EQ(text::At(o.Rec("EVENT"), 18), '_');
  o.Step(300);
  // The same 1.5 x + 2 growth, but counted from 8 s instead of 5: 8 x 1.5 + 2 = 14, then 14 x 1.5
  // + 2 = 23.
  const std::vector<double> want = {14, 23, 36.5, 56.75, 87.125};
  const auto gaps = o.Gaps(kKilled);
  ASSERT_GE(gaps.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(gaps[k], want[k], 1.0) << k;  // plus the waits before sending
  // Killing again does nothing; deleting now removes it and nothing more is sent.
  KillObject(o.st(), o.slot());
  EXPECT_EQ(text::At(o.Rec("EVENT"), 18), '_');
  const int count = o.st().tables.StationCount;
  o.Type(OnPosits(o.slot()) + "D");
  EXPECT_EQ(o.Slot("EVENT"), -1);
  EXPECT_EQ(o.st().tables.StationCount, count - 1);
  // Counts live and killed frames alike, by name alone. Find counts from 1 and gives 0 for no
  // match.
  auto eventFrames = [&] {
    return std::count_if(o.frames.begin(), o.frames.end(),
                         [](auto& f) { return text::Find(f.second, "EVENT") > 0; });
  };
  const auto sent = eventFrames();
  o.Step(1500, 0.5);
  // Step calls only the object sender; Run also takes the station through its main loop, so
  // neither path may bring the object back.
  o.Run(30);
  EXPECT_EQ(eventFrames(), sent);
}

TEST(ObjectSchedule, KillAndDeleteFromTheMap) {
  WithEvent o;
  o.Type("{Enter}K", 0.5);  // Enter hooks EVENT at the cursor, K kills it
  EXPECT_EQ(text::At(o.Rec("EVENT"), 18), '_');
  EXPECT_EQ(o.Sent().back(), kKilled);
  // A killed object stays in the list and can be hooked again; with '_' in place of '+' the delete
  // is now accepted.
  o.Type("{Enter}D");
  EXPECT_EQ(o.Slot("EVENT"), -1);
}

TEST(ObjectSchedule, AnObjectSurvivesAReorderWithItsSchedule) {
  WithEvent o;
  ReceiveLine(o.st(), "W8AAA>APRS:!4000.00N/08310.00W-home");
  const int slot = o.slot();
  // The schedule sits in arrays indexed by slot, apart from the record text, so OrderLists has to
  // move both together.
  const float next = o.st().tables.ObjectNextTime[slot], interval = o.st().tables.ObjectInterval[slot];
  // An earlier receipt time puts EVENT after the station.
  text::SetMid(o.st().tables.PosList[o.Slot("W8AAA")], 11, "200100");
  OrderLists(o.st());
  // Without a real change of slot the comparisons below would prove nothing.
  ASSERT_NE(o.slot(), slot);
  EXPECT_EQ(o.st().tables.ObjectNextTime[o.slot()], next);
  EXPECT_EQ(o.st().tables.ObjectInterval[o.slot()], interval);
  o.frames.clear();
  o.Step(60);
  // A gap takes two frames, so this shows that the object keeps repeating after the move.
  EXPECT_FALSE(o.Gaps(kEvent).empty());
}

TEST(ObjectSchedule, AReloadedObjectIsKeptButNotSentUntilUplinked) {
  WithEvent o;
  o.tp().Keys("{Enter}");
  ASSERT_TRUE(SaveBackup(o.st(), "BACKUP.BK"));
  // Empties the lists so that EVENT can only come back from the file.
  ClearLists(o.st());
  ASSERT_TRUE(ReloadBackup(o.st(), "BACKUP.BK", 'L'));
  // The '+' of an uplinked object comes back as '*', which keeps the record but leaves it out of
  // the sending.
  EXPECT_EQ(text::At(o.Rec("EVENT"), 18), '*');
  o.frames.clear();
  o.Step(120);
  EXPECT_TRUE(o.frames.empty());
  o.Type(OnPosits(o.slot()) + "U", 0.5);
  EXPECT_EQ(text::At(o.Rec("EVENT"), 18), '+');
  EXPECT_EQ(o.Sent().back(), kEvent) << "uplinked: due at once";
}

TEST(ObjectSchedule, AReportUnderTheSameNameTakesItOverOnlyInTheNormalRole) {
  // Another station's object of that name, and a station of that name.
  const char* reports[] = {"W8XYZ>APRS:;EVENT    *201205z4000.00N/08310.00W/taken over",
                           "EVENT>APRS:!4000.00N/08310.00W/taken over"};
  struct Case {
    int role;
    bool kept;
  } cases[] = {{0, false}, {1, true}, {-1, true}};
  for (const char* report : reports) {
    for (const Case& c : cases) {
      WithEvent o;
      o.st().tx.masterSlave = c.role;
      ReceiveLine(o.st(), report);
      // When the name is taken over, the '+' goes and the reported text replaces the record;
      // otherwise both stay as they were. The frames sent afterwards must agree.
      EXPECT_EQ(text::At(o.Rec("EVENT"), 18) == '+', c.kept) << c.role << report;
      EXPECT_EQ(text::Find(o.Rec("EVENT"), "taken over") > 0, !c.kept) << c.role << report;
      o.frames.clear();
      o.Step(60);
      EXPECT_EQ(o.Gaps(kEvent).size() >= 1, c.kept) << c.role << report;
    }
  }
}

}  // namespace

namespace {

TEST(ObjectSchedule, AnotherStationPlacesOurObjectAndRemovesItsKill) {
  WithEvent o;
  ObjRig other;
  // Both rigs start as N0VEM. The second needs another call in its position and status records, or
  // the lines from N0VEM would come from its own call.
  text::SetMid(other.st().tables.PosList[0], 1, "W8OTH     ");
  text::SetMid(other.st().tables.LatestList[0], 1, "W8OTH     ");
  const std::string head = "N0VEM>APRS,RELAY:";
  ReceiveLine(other.st(), head + kEvent);
  const std::string heard = other.Rec("EVENT");
  ASSERT_FALSE(heard.empty()) << TablesDump(other.st());
  EXPECT_EQ(text::Mid(heard, 26, 19), "3957.00N/08300.00W/");
  // The position fills columns 26 to 43 and the symbol column 44, so the comment starts at 45.
  EXPECT_EQ(text::Find(heard, "object"), 45);
  EXPECT_NE(text::At(heard, 18), '+') << "never taken for the other station's own";
  ReceiveLine(other.st(), head + kKilled);
  const std::string killed = other.Rec("EVENT");
  // The receiver may drop the record or keep it marked '-'; both count as removed.
  EXPECT_TRUE(killed.empty() || text::At(killed, 18) == '-') << killed;
}

}  // namespace

namespace {

TEST(ObjectSchedule, OurOwnObjectHeardBackKeepsItOurs) {
  for (int role : {0, 1, -1}) {
    WithEvent o;
    o.st().tx.masterSlave = role;
    // The '*' after RELAY marks a digipeated copy, as the station hears its own frame repeated.
    ReceiveLine(o.st(), "N0VEM>APRS,RELAY*:" + kEvent);
    EXPECT_EQ(text::At(o.Rec("EVENT"), 18), '+') << role << TablesDump(o.st());
    o.frames.clear();
    // Enough for the sends after about 9.5 and 16.25 s, which make the one gap needed.
    o.Step(30);
    EXPECT_FALSE(o.Gaps(kEvent).empty()) << role;
  }
}

}  // namespace
