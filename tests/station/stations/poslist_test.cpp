// The position list: overflow with indexes following, the movement filter,
// ordering, deletion, kills, clearing, the track memory and the time stamps.
#include <gtest/gtest.h>

#include "tests/station/reception/rx_helpers.h"

namespace {

// Pads to ten characters because records and lookups hold the key in columns 1 to 10; Key(1) is
// "ST101" and five blanks.
std::string Key(int i) { return text::Pad("ST" + std::to_string(100 + i), 10); }

// A record at a position given as the texts of columns 26-32 and 35-42.
std::string Rec(const std::string& key, const std::string& lat, const std::string& lon,
                const std::string& comment = "", char symbol = '-', const std::string& time = "201200") {
  // The fixed pieces only land in their columns if lat has seven characters and lon eight: key
  // 1-10, time 11-16, the kind mark '!' in 18, lat 26-32, lon 35-42, symbol 44, comment from 52. A
  // text of another length shifts everything behind it.
  return text::Pad(text::Pad(key, 10) + time + " !******/" + lat + "N/" + lon + "W" + symbol + "000/000" +
                       comment,
                   kRecordWidth);
}

// On a fresh station Key(i) lands in slot i, and the later tests count on that. Slot 0 is not
// touched; it belongs to the own station.
void Fill(Station& st, int n) {
  for (int i = 1; i <= n; ++i) AddStation(st, Key(i));
}

TEST(PosList, FindStationComparesTenCharactersExactly) {
  RxStation rx;
  AddStation(rx.st, "W8ABC     ");
  // A lookup also leaves its result in CurrentIndex: the slot on a hit, -1 on a miss.
  EXPECT_EQ(FindStation(rx.st, "W8ABC     "), 1);
  EXPECT_EQ(rx.st.tables.CurrentIndex, 1);
  EXPECT_EQ(FindStation(rx.st, "W8ABC-9   "), -1);
  EXPECT_EQ(FindStation(rx.st, "w8abc     "), -1);
  // The key must come padded; five characters do not match the ten in the record.
  EXPECT_EQ(FindStation(rx.st, "W8ABC"), -1);
  EXPECT_EQ(rx.st.tables.CurrentIndex, -1);
  // Slot 0, the own station, takes part in the lookup, so 0 is a hit and only -1 means not found.
  EXPECT_EQ(FindStation(rx.st, "W8OWN     "), 0);
}

// The slot a scan from the top finds, as the lookups must answer.
int Scan(const std::array<std::string, kPosSlots>& list, int count, const std::string& key) {
  // The bound is inclusive because the count leaves out slot 0: a count of 78 means slots 0 to 78.
  for (int i = 0; i <= count; ++i)
    if (list[i].size() >= 10 && list[i].compare(0, 10, key) == 0) return i;
  return -1;
}

TEST(PosList, LookupsFollowEveryMoveOfTheLists) {
  // Stations and LATEST entries looked up, then moved by overflow, deletion
  // and ordering: each key is found where it now is, and keys never listed
  // (hundreds of them, sharing the remembered places of listed ones) are not.
  RxStation rx;
  auto& t = rx.st.tables;
  for (int i = 1; i <= 78; ++i) AddLatest(rx.st, Key(i));
  Fill(rx.st, 78);
  // Compares both lookups with a plain scan. Keys 0 to 120 include some never added, such as
  // Key(0) and Key(79), so hits and misses are both covered. The counts are read afresh on each
  // call, as the lists shrink between checks.
  auto check = [&](const char* when) {
    for (int i = 0; i <= 120; ++i) {
      const std::string key = Key(i);
      EXPECT_EQ(FindStation(rx.st, key), Scan(t.PosList, t.StationCount, key)) << when << " " << key;
      EXPECT_EQ(FindLatest(rx.st, key), Scan(t.LatestList, t.LatestCount, key)) << when << " " << key;
    }
    for (int i = 0; i < 400; ++i) {
      const std::string key = text::Pad("NO" + std::to_string(i), 10);
      EXPECT_EQ(FindStation(rx.st, key), -1) << when << " " << key;
      EXPECT_EQ(FindLatest(rx.st, key), -1) << when << " " << key;
    }
  };
  check("filled");
  AddStation(rx.st, Key(90));   // the 79th: slot 1 goes, the rest move down
  // A different key than the station list got: Key(90) must be found only among the stations and
  // Key(91) only in LATEST, so the two lookups must not share answers.
  AddLatest(rx.st, Key(91));
  check("overflow");
  // After the overflow slot 10 holds Key(11). Its removal moves the slots above it down by one, to
  // a count of 77.
  DeleteStation(rx.st, 10, true);
  check("deleted");
  for (int i = 1; i <= t.StationCount; ++i)   // newest first, so ordering turns them round
    t.PosList[i].replace(10, 6, text::ZeroPad(900000 - i, 6));
  // Columns 11-16 hold the time in this list too. Slot 1 gets 899999, slot 2 gets 899998 and so
  // on, so the whole list has to be reversed.
  for (int i = 1; i <= t.LatestCount; ++i) t.LatestList[i].replace(10, 6, text::ZeroPad(900000 - i, 6));
  OrderLists(rx.st);
  check("ordered");
  // With both counts at 0 the scan sees only slot 0, so a place remembered from before the
  // clearing would show up as a false hit.
  ClearLists(rx.st);
  check("cleared");
}

TEST(PosList, NewStationRecord) {
  RxStation rx;
  int slot = AddStation(rx.st, "W8ABC     ");
  EXPECT_EQ(rx.Label(), "Add:");
  // The stamp is day 20, 12:00, from the test clock. Until a position arrives the record holds
  // zero coordinates and the kind '@'.
  EXPECT_EQ(text::RTrim(rx.st.tables.PosList[slot]), "W8ABC     201200 @******/0000.00N/00000.00W/000/000");
  EXPECT_EQ(rx.st.tables.ObjectInterval[slot], 8);
  EXPECT_EQ(rx.st.tables.ObjectNextTime[slot], 0);
}

TEST(PosList, OverflowAt78DropsSlotOneAndIndexesFollow) {
  struct Case {
    // An index of -1 means none. It must stay -1 and not be counted down to -2, which the third
    // case checks.
    int tracked, alarm, deferred;          // before the 79th station
    int trackedAfter, alarmAfter, deferredAfter;
  } cases[] = {
      {1, 1, 1, -1, -1, -1},    // the removed station
      {5, 40, 78, 4, 39, 77},   // stations above it move down
      {-1, 2, 2, -1, 1, 1},
  };
  for (const auto& c : cases) {
    RxStation rx;
    auto& t = rx.st.tables;
    Fill(rx.st, 78);
    // The '+' in the kind column marks an own object. It protects against deletion by the user,
    // but not here.
    text::SetAt(t.PosList[1], kColKind, '+');   // even an own object goes
    t.TrackedIndex = c.tracked;
    t.AlarmIndex = c.alarm;
    t.HookedIndex = 3;
    rx.st.core.deferred.target = c.deferred;
    int slot = AddStation(rx.st, "W8NEW     ");
    // Dropping slot 1 leaves 77 stations, so the new one goes into slot 78 and the count is back
    // at 78.
    EXPECT_EQ(slot, 78);
    EXPECT_EQ(t.StationCount, 78);
    EXPECT_EQ(t.PosList[1].substr(0, 10), Key(2));
    EXPECT_EQ(t.PosList[77].substr(0, 10), Key(78));
    EXPECT_EQ(t.PosList[78].substr(0, 10), "W8NEW     ");
    EXPECT_EQ(t.TrackedIndex, c.trackedAfter);
    EXPECT_EQ(t.AlarmIndex, c.alarmAfter);
    EXPECT_EQ(rx.st.core.deferred.target, c.deferredAfter);
    // The hook is dropped, not moved: it stood at 3, a slot that survives as 2, and still ends at
    // -1. The other three indexes follow their station instead.
    EXPECT_EQ(t.HookedIndex, -1);
  }
}

TEST(PosList, UserDeletionOfAnOwnObjectIsRefused) {
  RxStation rx;
  Fill(rx.st, 3);
  // Only the kind mark is changed, so the refusal depends on '+' alone and not on who added the
  // record.
  text::SetAt(rx.st.tables.PosList[2], kColKind, '+');
  DeleteStation(rx.st, 2);
  EXPECT_EQ(rx.st.tables.StationCount, 3);
  // The refusal is told to the user in the prompt row, two above the last text row, and the list
  // stays as it was.
  std::string prompt = rx.st.pf.screen.RowText(rx.st.core.textRows - 2);
  EXPECT_NE(prompt.find("KILL vice DELETE your own OBJ"), std::string::npos);
  DeleteStation(rx.st, 3);
  EXPECT_EQ(rx.st.tables.StationCount, 2);
  // The last slot is blanked when the list shrinks; lowering the count alone would leave the old
  // record readable there.
  EXPECT_EQ(text::Trim(rx.st.tables.PosList[3]), "");
}

TEST(PosList, KillObjectOnlyForOwnObjects) {
  RxStation rx;
  Fill(rx.st, 2);
  auto& t = rx.st.tables;
  text::SetAt(t.PosList[1], kColKind, '+');
  // A long interval, so that the return to 8 after the kill can be seen.
  t.ObjectInterval[1] = 600;
  KillObject(rx.st, 1);
  KillObject(rx.st, 2);
  EXPECT_EQ(text::At(t.PosList[1], kColKind), '_');
  EXPECT_EQ(t.ObjectInterval[1], 8);
  // The next time is the present clock reading, not one interval ahead.
  EXPECT_FLOAT_EQ(t.ObjectNextTime[1], rx.st.pf.clock.Timer());
  // Slot 2 is not an own object, so the kill leaves its kind at '@'.
  EXPECT_EQ(text::At(t.PosList[2], kColKind), '@');
}

TEST(PositionFilter, Thresholds) {
  struct Case {
    const char* name;
    std::string oldLat, newLat, oldComment, newComment;
    char symbol;
    bool fine;
    bool moved;
  } cases[] = {
      {"0.004 coarse", "400.000", "400.004", "", "", '-', false, false},
      {"0.004 fine", "400.000", "400.004", "", "", '-', true, false},
      {"0.006 coarse", "400.000", "400.006", "", "", '-', false, false},
      {"0.006 fine", "400.000", "400.006", "", "", '-', true, true},
      {"0.05 coarse", "400.000", "400.050", "", "", '-', false, true},
      {"0.05 fine", "400.000", "400.050", "", "", '-', true, true},
      {"across a minute boundary", "4000.99", "4001.00", "", "", '-', false, false},
      {"across a degree boundary", "4059.99", "4100.00", "", "", '-', false, true},
      {"comment change alone", "4000.00", "4000.00", "Home", "Away", '-', false, true},
      {"trailing blanks are no change", "4000.00", "4000.00", "Home", "Home   ", '-', false, false},
      {"weather station, fine filter", "4000.00", "4000.00", "", "", '_', true, true},
      {"weather station, coarse filter", "4000.00", "4000.00", "", "", '_', false, false},
      {"DF station, fine filter", "4000.00", "4000.00", "", "", '\\', true, true},
  };
  for (const auto& c : cases) {
    RxStation rx;
    // Flags in the station state use -1 for on and 0 for off; here on selects the fine filter.
    rx.st.rx.posFilter = c.fine ? -1 : 0;
    std::string before = Rec("W8ABC", c.oldLat, "08300.00", c.oldComment, c.symbol);
    std::string after = Rec("W8ABC", c.newLat, "08300.00", c.newComment, c.symbol);
    // The new record comes first, the held one second.
    EXPECT_EQ(PositionFilter(rx.st, after, before, 1), c.moved) << c.name;
    // The same change in longitude.
    std::string lonBefore = Rec("W8ABC", "4000.00", "0" + c.oldLat, c.oldComment, c.symbol);
    // The leading 0 brings the seven characters to the eight of columns 35-42. The digits behind
    // it are the same, so the same limits must hold.
    std::string lonAfter = Rec("W8ABC", "4000.00", "0" + c.newLat, c.newComment, c.symbol);
    EXPECT_EQ(PositionFilter(rx.st, lonAfter, lonBefore, 1), c.moved) << c.name << " (longitude)";
  }
}

TEST(UpdateStation, MovesGoToTheTrackMemoryAndRaiseTheAlarm) {
  RxStation rx;
  auto& t = rx.st.tables;
  // Adding a station also makes it the current one, which is the slot UpdateStation writes to; no
  // lookup is needed before the update.
  int slot = AddStation(rx.st, "W8ABC     ");
  t.AlarmIndex = slot;
  t.PendingRecord = Rec("W8ABC", "4000.00", "08300.00");
  UpdateStation(rx.st);
  // The step from the zero coordinates of a new record to 40 degrees north counts as a move, so
  // the first real position already gives a track point.
  EXPECT_EQ(t.TrackCount, 1);
  EXPECT_EQ(t.TrackMemory[1], t.PosList[slot]);
  EXPECT_TRUE(t.AlarmRaised);
  t.PendingRecord = Rec("W8ABC", "4000.00", "08300.00");
  UpdateStation(rx.st);
  EXPECT_EQ(t.TrackCount, 1);   // not moved
}

TEST(UpdateStation, RefusedRecordsAndNoCurrentStation) {
  RxStation rx;
  auto& t = rx.st.tables;
  int slot = AddStation(rx.st, "W8ABC     ");
  std::string held = t.PosList[slot];
  // The '%' among the latitude digits makes the record unacceptable, and the held one must stay
  // unchanged to the last character.
  t.PendingRecord = Rec("W8ABC", "40%0.00", "08300.00");
  UpdateStation(rx.st);
  EXPECT_EQ(t.PosList[slot], held);
  t.PendingRecord = Rec("W8ABC", "4000.00", "08300.00");
  // The record is now a good one, so only the missing current station can keep it out.
  t.CurrentIndex = -1;
  UpdateStation(rx.st);
  EXPECT_EQ(t.PosList[slot], held);
}

TEST(UpdateStation, SlaveModeKeepsOwnObjects) {
  RxStation rx;
  auto& t = rx.st.tables;
  int slot = AddStation(rx.st, "HAMFEST   ");
  text::SetAt(t.PosList[slot], kColKind, '+');
  std::string held = t.PosList[slot];
  // In slave mode a received record may not replace an own object.
  rx.st.tx.masterSlave = -1;
  t.PendingRecord = Rec("HAMFEST", "4000.00", "08300.00");
  UpdateStation(rx.st);
  EXPECT_EQ(t.PosList[slot], held);
  rx.st.tx.masterSlave = 0;
  // The same pending record is used again, so the refused call must have left it intact. Now it
  // replaces the whole record, the '+' included.
  UpdateStation(rx.st);
  EXPECT_EQ(t.PosList[slot], t.PendingRecord);
}

TEST(UpdateStation, TrackMemoryIsReseededWhenFull) {
  RxStation rx;
  auto& t = rx.st.tables;
  Fill(rx.st, 5);
  // Only the counter is set to the limit; the slots need no contents, since reseeding writes them
  // anew.
  t.TrackCount = kTrackSaveAt;
  // Fill left station 5 current, so the station to update is chosen by hand.
  t.CurrentIndex = 2;
  t.PendingRecord = Rec(Key(2), "4000.00", "08300.00");
  UpdateStation(rx.st);
  EXPECT_EQ(t.TrackCount, 6);   // one copy of each of the 5 stations, then the new point
  EXPECT_EQ(t.TrackMemory[1].substr(0, 10), Key(1));
  EXPECT_EQ(t.TrackMemory[6], t.PosList[2]);
}

TEST(OrderLists, OldestFirstStableAndIndexesFollow) {
  RxStation rx;
  auto& t = rx.st.tables;
  // Slots count from 1, so entry 0 is only a filler.
  const char* times[] = {"", "201210", "201205", "201210", "201201", "201205"};
  for (int i = 1; i <= 5; ++i) {
    AddStation(rx.st, Key(i));
    t.PosList[i] = Rec(Key(i), "4000.00", "08300.00", "", '-', times[i]);
    t.MarkFlag[i] = i == 3 ? -1 : 0;
    // The interval serves as a tag for the slot a station came from; after ordering it must equal
    // the number in the key, or the side tables were not moved along.
    t.ObjectInterval[i] = static_cast<float>(i);
  }
  t.TrackedIndex = 3;
  t.AlarmIndex = 4;
  OrderLists(rx.st);
  // 201201 (4), 201205 (2), 201205 (5), 201210 (1), 201210 (3): equal times keep their order.
  const int order[] = {0, 4, 2, 5, 1, 3};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(t.PosList[i].substr(0, 10), Key(order[i])) << i;
    EXPECT_EQ(t.ObjectInterval[i], order[i]) << i;
  }
  EXPECT_EQ(t.MarkFlag[5], -1);
  // Station 3 goes from slot 3 to 5 and station 4 from slot 4 to 1. The indexes are checked
  // through the records they point at.
  EXPECT_EQ(t.PosList[t.TrackedIndex].substr(0, 10), Key(3));
  EXPECT_EQ(t.PosList[t.AlarmIndex].substr(0, 10), Key(4));
}

TEST(OrderLists, EqualTimesKeepTheirOrderInBothLists) {
  // An exchange sort moves the first of two equal times behind the second
  // when a later slot is older than both.
  RxStation rx;
  auto& t = rx.st.tables;
  // Exchanging slots 1 and 3 at once would give 3, 2, 1. A stable order gives 3, 1, 2.
  const char* times[] = {"", "201210", "201210", "201201"};
  for (int i = 1; i <= 3; ++i) {
    AddStation(rx.st, Key(i));
    t.PosList[i] = Rec(Key(i), "4000.00", "08300.00", "", '-', times[i]);
    AddLatest(rx.st, Key(i));
    text::SetMid(t.LatestList[i], 11, times[i]);
  }
  OrderLists(rx.st);
  const int order[] = {0, 3, 1, 2};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(t.PosList[i].substr(0, 10), Key(order[i])) << i;
    EXPECT_EQ(t.LatestList[i].substr(0, 10), Key(order[i])) << i;
  }
}

TEST(OrderLists, LatestListWithHeadersAndCounts) {
  RxStation rx;
  auto& t = rx.st.tables;
  rx.Feed("W8AAA>APRS:>first");
  rx.tp.clock.Advance(120);
  // The stamps are refreshed by hand after the clock moves, so that W8BBB is received under a
  // later time than W8AAA.
  RefreshStamps(rx.st);
  rx.Feed("W8BBB>APRS:>second");
  rx.Feed("W8BBB>APRS:>second again");
  text::SetMid(t.LatestList[1], 11, "201300");   // W8AAA heard last
  OrderLists(rx.st);
  EXPECT_EQ(t.LatestList[1].substr(0, 5), "W8BBB");
  // The call in a header starts at the second character. Headers must move with their LATEST
  // entries.
  EXPECT_EQ(t.HeaderList[1].substr(1, 5), "W8BBB");
  // The second index of the heard table is the LATEST slot, so the counts change places too: two
  // packets for W8BBB, now in slot 1, and one for W8AAA in slot 2.
  EXPECT_EQ(t.HeardTable[t.HourColumn][1], 2);
  EXPECT_EQ(t.HeardTable[t.HourColumn][2], 1);
}

TEST(ClearLists, KeepsTheOwnStation) {
  RxStation rx;
  auto& t = rx.st.tables;
  rx.Feed("W8ABC>APRS:!4001.50N/08302.25W-Home");
  rx.Feed("K8DEL>APRS:>text");
  t.TrackedIndex = 1;
  // Kept as a copy, since slot 0 must come through the clearing unchanged.
  std::string own = t.PosList[0];
  ClearLists(rx.st);
  EXPECT_EQ(t.StationCount, 0);
  EXPECT_EQ(t.LatestCount, 0);
  EXPECT_EQ(t.TrackedIndex, -1);
  EXPECT_EQ(t.PosList[0], own);
  EXPECT_EQ(text::Trim(t.PosList[1]), "");
  EXPECT_EQ(rx.st.ui.lastCommand, "L");
  rx.Feed("N8NEW>APRS:!4001.50N/08302.25W-Home");
  // Numbering starts again at slot 1.
  EXPECT_EQ(FindStation(rx.st, "N8NEW     "), 1);
}

TEST(HeardTable, HourAdvanceAndScroll) {
  RxStation rx;
  auto& t = rx.st.tables;
  rx.Feed("W8ABC>APRS:>text");
  for (int h = 1; h <= 23; ++h) {
    t.CurrentHour = h;
    AdvanceHourColumn(rx.st);
    // Row 0 of a column holds the hour as its label and row 1 the count for slot 1. Writing the
    // hour as the count makes each column recognisable after it moves.
    t.HeardTable[t.HourColumn][1] = static_cast<int16_t>(h);
  }
  EXPECT_EQ(t.HourColumn, 23);
  EXPECT_EQ(t.HeardTable[23][0], 23);
  // Column 23 is the last one, so the next hour scrolls the table instead of advancing: the 2
  // written in column 2 must then be found in column 1.
  t.CurrentHour = 0;
  AdvanceHourColumn(rx.st);
  EXPECT_EQ(t.HourColumn, 23);
  EXPECT_EQ(t.HeardTable[23][0], 0);    // the new hour's label
  EXPECT_EQ(t.HeardTable[22][0], 23);   // columns moved one left
  EXPECT_EQ(t.HeardTable[1][1], 2);
  EXPECT_EQ(t.HeardTable[23][1], 0);    // the new hour starts empty
}

TEST(Stamps, HfTimeZoneShiftAcrossMidnight) {
  struct Case {
    // UTC is the local time less the zone. 19:30 with zone -5 is 24:30, so 00:30 on the 21st;
    // 02:00 with zone 3 is 23:00 on the 19th. The shift applies only with HF set and a clock not
    // already on UTC. The report stamp ends in 'z' for UTC and '/' for local time.
    double seconds;
    float zone;
    bool hf, utc;
    const char* receipt;
    const char* report;
  } cases[] = {
      {19 * 3600 + 30 * 60, -5, true, false, "210030 ", "@210030z"},   // next day
      {2 * 3600, 3, true, false, "192300 ", "@192300z"},               // previous day
      {12 * 3600, -5, false, false, "201200 ", "@201200/"},
      {12 * 3600, -5, false, true, "201200 ", "@201200z"},
      {12 * 3600, -5, true, true, "201200 ", "@201200z"},              // the clock is UTC already
  };
  for (const auto& c : cases) {
    RxStation rx(c.seconds);
    rx.st.config.timeZone = c.zone;
    rx.st.config.hfFlag = c.hf ? -1 : 0;
    rx.st.config.pcClockUtcFlag = c.utc ? -1 : 0;
    RefreshStamps(rx.st);
    EXPECT_EQ(rx.st.tables.ReceiptStamp, c.receipt) << c.seconds;
    EXPECT_EQ(rx.st.tables.ReportStamp, c.report) << c.seconds;
  }
}

TEST(Stamps, DayStepsAcrossTheMonthEnd) {
  TestPlatformOptions o;
  o.startSeconds = 20 * 3600;
  o.month = 12;
  // 20:00 with zone -5 is 25:00, so the day steps from 31 to 01 and the time is 01:00.
  o.day = 31;
  TestPlatform tp(o);
  Station st(tp.pf());
  st.config.hfFlag = -1;
  st.config.timeZone = -5;
  RefreshStamps(st);
  EXPECT_EQ(st.tables.ReceiptStamp, "010100 ");
}

TEST(Hook, AtTheCursorAndAgainUnhooks) {
  RxStation rx;
  auto& t = rx.st.tables;
  rx.Feed("W8ABC>APRS:!4001.50N/08302.25W-Home");
  // The same place in degrees: 1.50 minutes are 0.025 and 2.25 minutes are 0.0375. West longitude
  // is positive.
  rx.st.maps.cursor = {40.025, 83.0375};
  HookAtCursor(rx.st);
  EXPECT_EQ(t.HookedIndex, 1);
  // Set by hand to show that unhooking also silences a raised alarm.
  t.AlarmRaised = true;
  HookAtCursor(rx.st);
  EXPECT_EQ(t.HookedIndex, -1);
  EXPECT_FALSE(t.AlarmRaised);
  rx.st.maps.cursor = {41.0, 81.0};
  HookAtCursor(rx.st);
  EXPECT_EQ(t.HookedIndex, -1);
  EXPECT_NE(rx.st.pf.screen.RowText(rx.st.core.textRows - 3).find("Nothing found..."), std::string::npos);
}

TEST(AutoTrack, StationLeavingTheAreaReappearsOnTheOtherSide) {
  RxStation rx;
  auto& m = rx.st.maps;
  m.centre = {40.0, 83.0};
  m.range = 75;   // latitude limit 0.7 degrees
  rx.st.tables.TrackedIndex = 1;
  EXPECT_FALSE(AutoTrackCheck(rx.st, 1, 40.5, 83.0));
  // 0.8 degrees from the centre is over the limit of 0.7, where 0.5 was not. The centre jumps past
  // the station to 40.8 + 0.56 = 41.36, so a station going north is now south of the centre with
  // most of the map ahead of it.
  EXPECT_TRUE(AutoTrackCheck(rx.st, 1, 40.8, 83.0));   // north of the centre
  EXPECT_DOUBLE_EQ(m.centre.lon, 83.0);
  EXPECT_NEAR(m.centre.lat, 40.8 - 0.8 * 0.7 * -1, 1e-9);
  EXPECT_FALSE(AutoTrackCheck(rx.st, 2, 10.0, 10.0));   // not the tracked station
}

TEST(MovementAlarm, BeepsEveryPassAndHomesOnce) {
  RxStation rx;
  auto& t = rx.st.tables;
  rx.Feed("W8ABC>APRS:!4001.50N/08302.25W-Home");
  t.AlarmIndex = 1;
  t.AlarmRaised = true;
  rx.st.ui.lastCommand = "G";   // keep the map centre
  // Tones are counted from here, because receiving the packet may have sounded some already.
  size_t start = rx.tp.speaker.tones.size();
  RunMovementAlarm(rx.st);
  size_t once = rx.tp.speaker.tones.size() - start;
  EXPECT_GE(once, 8u);
  EXPECT_TRUE(t.AlarmHomed);
  EXPECT_NEAR(rx.st.maps.cursor.lat, 40.025, 1e-9);
  // The flag AlarmHomed is set by now, yet this pass must sound as many tones as the first.
  RunMovementAlarm(rx.st);
  EXPECT_EQ(rx.tp.speaker.tones.size(), start + 2 * once);
  RxStation quiet;
  // With beeps off the alarm still homes the cursor; only the sound is left out.
  quiet.st.config.beepsOffFlag = -1;
  quiet.Feed("W8ABC>APRS:!4001.50N/08302.25W-Home");
  quiet.st.tables.AlarmIndex = 1;
  quiet.st.tables.AlarmRaised = true;
  size_t before = quiet.tp.speaker.tones.size();
  RunMovementAlarm(quiet.st);
  EXPECT_EQ(quiet.tp.speaker.tones.size(), before);
  EXPECT_TRUE(quiet.st.tables.AlarmHomed);
}

}  // namespace
