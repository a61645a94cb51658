// The dispatch after an accepted header: queries, pings, LATEST, header and
// heard lists, ID packets, messages, weather data and GPS sentences.
#include <gtest/gtest.h>

#include "tests/station/reception/rx_helpers.h"

namespace {

// Only the label left by the last line of a case is checked; the lines before it prepare the
// tables. The same status sent twice turns "New:" into "BCN:", and an ID packet is labelled "ID: "
// only if its sender was fed earlier.
TEST(Dispatch, KindLabels) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;   // the last one is checked
    const char* label;
  } cases[] = {
      {"status text", {"W8ABC>APRS:>Net tonight"}, "New:"},
      {"the same text again", {"W8ABC>APRS:>Net tonight", "W8ABC>APRS:>Net tonight"}, "BCN:"},
      {"ID of a known station", {"W8ABC>APRS:>Net tonight", "W8ABC>ID:W8ABC/R WIDE"}, "ID: "},
      {"ID of a station not heard before", {"W8ABC>ID:W8ABC/R WIDE"}, "New:"},
      {"message", {"W8ABC>APRS:N8XYZ    :Hello{12"}, "Msg:"},
      {"acknowledgement", {"N8XYZ>APRS:W8ABC    :ack12"}, "Msg:"},
      {"raw weather data #", {"KB8STM>APRS:#W1,012,045,0204"}, "WX:"},
      {"raw weather data *", {"KB8STM>APRS:*0220045101630"}, "WX:"},
      {"GPS sentence", {"KE8GPS>GPSLJ:$GPRMC,170000,A,4003.00,N,08254.00,W,023.5,045.0,201226,,*1A"}, "RMC:"},
      {"query", {"W8ABC>APRS:?APRS?"}, "APR"},
      {"ping", {"W8ABC>APRS:Ping! anyone"}, "APR"},
  };
  for (const auto& c : cases) {
    // A new station for each case, since a callsign or text left in the tables by one case would
    // change the label of the next.
    RxStation rx;
    for (const auto& l : c.lines) rx.Feed(l);
    EXPECT_EQ(rx.Label(), c.label) << c.name;
  }
}

// The first column of a header entry is a mark: "*" for a station heard without a repeating
// digipeater, blank otherwise. W8ABC is heard direct and then through W8CMH*, so it keeps the mark
// while the rest is replaced. K8DEL comes only through W8CMH* and has the blank.
TEST(Dispatch, HeaderListMarksStationsHeardDirect) {
  RxStation rx;
  rx.Feed("W8ABC>APRS,WIDE2-1:>direct");
  int slot = FindLatest(rx.st, "W8ABC     ");
  ASSERT_GT(slot, 0);
  EXPECT_EQ(text::RTrim(rx.st.tables.HeaderList[slot]), "*W8ABC>APRS,WIDE2-1:");
  rx.Feed("W8ABC>APRS,W8CMH*,WIDE2-1:>via digi");
  // The header is rewritten; the direct mark stays.
  EXPECT_EQ(text::RTrim(rx.st.tables.HeaderList[slot]), "*W8ABC>APRS,W8CMH*,WIDE2-1:");
  rx.Feed("K8DEL>APRS,W8CMH*:>via digi only");
  int other = FindLatest(rx.st, "K8DEL     ");
  EXPECT_EQ(text::RTrim(rx.st.tables.HeaderList[other]), " K8DEL>APRS,W8CMH*:");
  EXPECT_EQ(rx.st.tables.HeaderList[other].size(), 80u);
}

// HeardTable is indexed by hour column and then by LATEST slot. All 120 packets fall in one
// column, where the count stops at 99, and K8DEL starts its own row at 1.
TEST(Dispatch, HeardTableCountsAndCapsAt99) {
  RxStation rx;
  for (int i = 0; i < 120; ++i) rx.Feed("W8ABC>APRS:>count me");
  int slot = FindLatest(rx.st, "W8ABC     ");
  EXPECT_EQ(rx.st.tables.HeardTable[rx.st.tables.HourColumn][slot], 99);
  rx.Feed("K8DEL>APRS:>once");
  EXPECT_EQ(rx.st.tables.HeardTable[rx.st.tables.HourColumn][FindLatest(rx.st, "K8DEL     ")], 1);
}

TEST(Dispatch, QueryReschedulesOwnTransmissions) {
  RxStation rx;
  auto& st = rx.st;
  float now = st.pf.clock.Timer();
  st.tx.NextPositionTime = now + 900;
  st.tx.NextStatusTime = now + 900;
  // An own object due much later, a received station (next time 0) and a queued message.
  rx.Feed("W8ABC>APRS:!4001.50N/08302.25W-Home");
  // The report just fed fills slot 1. Its time is put far beyond the answer so that a pull forward
  // can be seen.
  st.tables.ObjectNextTime[1] = now + 5000;
  st.msg.outCount = 1;
  st.msg.outNextTime[1] = now + 5000;
  rx.Feed("K8DEL>APRS:?APRS?");
  float pos = st.tx.NextPositionTime;
  EXPECT_GE(pos, now);
  EXPECT_LT(pos, now + 60);
  EXPECT_FLOAT_EQ(st.tx.NextStatusTime, pos + 8);
  // The position goes out at now + delay - 4 and the status adds 8 to the delay. If the position
  // is due at now + 20, d is 32, the object is due at now + 33 and the message at now + 34.
  float d = pos + 4 + 8 - now;   // the delay the later transmissions are pulled to
  EXPECT_FLOAT_EQ(st.tables.ObjectNextTime[1], now + d + 1);
  EXPECT_FLOAT_EQ(st.msg.outNextTime[1], now + d + 2);
}

// The fields after the query are latitude, longitude (west negative) and radius. The second centre
// is 1.5 degrees of latitude away from the own station, far outside a radius of 20.
TEST(Dispatch, AreaQueriesAnswerOnlyInsideTheArea) {
  struct Case {
    const char* info;
    bool answered;
  } cases[] = {
      {"?APRS?40.000,-83.000,0050", true},    // around the own station at 40N 83W
      {"?APRS?41.500,-81.700,0020", false},   // Cleveland
      {"?aprs?40.010,-83.010,0004", true},    // small radius: no random part
  };
  for (const auto& c : cases) {
    RxStation rx;
    float now = rx.st.pf.clock.Timer();
    // The time 900 seconds ahead is a marker: an ignored query leaves it exactly as it is, an
    // answered one pulls it to within about a minute.
    rx.st.tx.NextPositionTime = now + 900;
    rx.Feed(std::string("K8DEL>APRS:") + c.info);
    if (c.answered)
      EXPECT_LT(rx.st.tx.NextPositionTime, now + 61) << c.info;
    else
      EXPECT_FLOAT_EQ(rx.st.tx.NextPositionTime, now + 900) << c.info;
  }
  RxStation small;
  float now = small.st.pf.clock.Timer();
  small.Feed("K8DEL>APRS:?APRS?40.000,-83.000,0004");
  EXPECT_FLOAT_EQ(small.st.tx.NextPositionTime, now);   // d = 4, position at now + d - 4
}

TEST(Dispatch, WeatherQueryOnlyForAWeatherStation) {
  RxStation rx;
  float now = rx.st.pf.clock.Timer();
  rx.Feed("K8DEL>APRS:?WX?");
  EXPECT_FLOAT_EQ(rx.st.tx.NextPositionTime, 0);
  // PosList[0] is the own station's record. Its symbol "_" is what makes the second, identical
  // query count; the first left the time at 0.
  text::SetAt(rx.st.tables.PosList[0], kColSymbol, '_');
  rx.Feed("K8DEL>APRS:?WX?");
  EXPECT_GE(rx.st.tx.NextPositionTime, now);
  EXPECT_LE(rx.st.tx.NextPositionTime, now + 30);
}

// A ping that sounds gives four tones. The second comes 10 seconds after the first and is silent.
// The third is only 10 seconds after the second but 20 after the first, and it sounds, so the
// interval runs from the last ping that beeped, not the last one heard.
TEST(Dispatch, PingsBeepOnceIn15Seconds) {
  RxStation rx;
  rx.Feed("W8ABC>APRS:Ping! one");
  rx.tp.clock.Advance(10);
  rx.Feed("W8ABC>APRS:Ping! two");
  EXPECT_EQ(rx.tp.speaker.tones.size(), 4u);
  rx.tp.clock.Advance(10);
  rx.Feed("W8ABC>APRS:Ping! three");
  EXPECT_EQ(rx.tp.speaker.tones.size(), 8u);
  EXPECT_DOUBLE_EQ(rx.tp.speaker.tones[3].hz, 3000);
  EXPECT_EQ(rx.Latest("W8ABC"), "");   // a ping is not a station's text
}

TEST(Dispatch, NewBeaconTextBeepsUnlessBeepsAreOff) {
  RxStation rx;
  rx.Feed("W8ABC>APRS:>Net tonight");
  ASSERT_EQ(rx.tp.speaker.tones.size(), 1u);
  EXPECT_DOUBLE_EQ(rx.tp.speaker.tones[0].hz, 1200);
  rx.Feed("W8ABC>APRS:>Net tonight");
  EXPECT_EQ(rx.tp.speaker.tones.size(), 1u);   // the same text: no "New:"
  RxStation quiet;
  // Flags are switched on with -1, here and in the other tests.
  quiet.st.config.beepsOffFlag = -1;
  quiet.Feed("W8ABC>APRS:>Net tonight");
  EXPECT_TRUE(quiet.tp.speaker.tones.empty());
}

// Eighty stations meet 78 slots, so slot 1 is dropped twice: W8A100 and W8A101 go and W8A102 moves
// to the front. The header and heard tables must shift together with LatestList, because one slot
// number serves all three.
TEST(Dispatch, LatestListOverflowDropsSlotOne) {
  RxStation rx;
  for (int i = 0; i < 80; ++i) rx.Feed("W8A" + std::to_string(100 + i) + ">APRS:>hello");
  auto& t = rx.st.tables;
  EXPECT_EQ(t.LatestCount, 78);
  EXPECT_EQ(text::Trim(text::Left(t.LatestList[1], 10)), "W8A102");
  EXPECT_EQ(text::Trim(text::Left(t.LatestList[78], 10)), "W8A179");
  EXPECT_EQ(text::RTrim(t.HeaderList[78]), "*W8A179>APRS:");
  // The newcomer must start from a cleared row; adding to the count left there by W8A178 would
  // give 2.
  EXPECT_EQ(t.HeardTable[t.HourColumn][78], 1);
}

TEST(Reception, ViewRingKeepsTheLastThirteenLines) {
  RxStation rx;
  for (int i = 0; i < 15; ++i) rx.Feed("W8ABC>APRS:>line " + std::to_string(i));
  auto& core = rx.st.core;
  EXPECT_EQ(core.rxLineCount, 15);
  // viewRingSlot is the slot written last, not the next free one, while rxLineCount goes on
  // counting past the end of the ring.
  EXPECT_EQ(core.viewRing[core.viewRingSlot], "W8ABC>APRS:>line 14");
}

}  // namespace

namespace {

TEST(Reception, GpsLinesWithoutHeaderInGpsMode) {
  RxStation rx;
  rx.st.config.gpsTncFlag = -1;
  rx.Feed("W8ABC>APRS:!4001.50N/08302.25W-Home");
  // A $GPVTG line carries no callsign, so it is credited to the slot held in pendingStation;
  // CurrentIndex shows that slot afterwards. With -1 no station is waiting.
  rx.st.gps.pendingStation = 1;
  rx.Feed("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48");
  EXPECT_EQ(rx.Label(), "LN2:");
  EXPECT_EQ(rx.st.tables.CurrentIndex, 1);
  rx.st.gps.pendingStation = -1;
  rx.Feed("$GPRMC,170000,A,4003.00,N,08254.00,W,023.5,045.0,201226,,*1A");
  EXPECT_EQ(rx.Label(), "RMC:");   // the own GPS on the shared port
  // The literal is split because a hex escape takes every hex digit that follows, and the A would
  // become part of the byte.
  rx.Feed("\x02" "A N 40 01.50");
  EXPECT_EQ(rx.Label().substr(0, 4), "ARN:");
  // Without GPS mode the same lines are headerless text.
  RxStation plain;
  plain.Feed("$GPRMC,170000,A,4003.00,N,08254.00,W,023.5,045.0,201226,,*1A");
  EXPECT_EQ(plain.Label(), "No>:");
}

}  // namespace
