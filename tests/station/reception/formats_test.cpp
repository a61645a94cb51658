// Every report layout decoded to its stored record, the position encoder,
// grid squares, compressed reports, objects and AMTOR beacons.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/station/reception/rx_helpers.h"

namespace {

// North and west are positive, so -0.5 of longitude is 30 minutes east. The fraction times 60
// gives the minutes: 0.929 x 60 = 55.74. They are cut to hundredths, because rounding 59.999 would
// print the impossible minute 60.00.
TEST(EncodeLatLon, Values) {
  struct Case {
    double lat, lon;
    const char* latText;
    const char* lonText;
  } cases[] = {
      {42.5, 83.0, "4230.00N", "08300.00W"},
      {-12.25, -0.5, "1215.00S", "00030.00E"},
      {10 + 59.999 / 60, 100 + 59.999 / 60, "1059.99N", "10059.99W"},   // truncated, never 60
      {0.001, -179.75, "0000.06N", "17945.00E"},
      {-12.0, 12.0, "1200.00S", "01200.00W"},
      {0.0, 0.0, "0000.00N", "00000.00W"},
      {40.025, 82.929, "4001.50N", "08255.74W"},
  };
  for (const auto& c : cases) {
    LatLonText t = EncodeLatLon(c.lat, c.lon);
    EXPECT_EQ(t.lat, c.latText) << c.lat;
    EXPECT_EQ(t.lon, c.lonText) << c.lon;
    EXPECT_EQ(t.lat.size(), 8u);
    EXPECT_EQ(t.lon.size(), 9u);
  }
}

// Works on a stored record with fixed columns, counted from 0: flag at 17, latitude from 25,
// longitude from 34, symbol at 43. West is positive as in EncodeLatLon, so the E here gives a
// negative longitude. Hemisphere letters may be lower case.
TEST(ParsePosition, ReadsTheRecordColumns) {
  PosFix p = ParsePosition("W8ABC     201200 @201155z4001.50N/08302.25E>090/045/Mobile");
  EXPECT_EQ(p.flag, '@');
  EXPECT_EQ(p.symbol, '>');
  // 40 degrees and 1.50 minutes: 1.50 / 60 = 0.025.
  EXPECT_NEAR(p.lat, 40.025, 1e-9);
  EXPECT_NEAR(p.lon, -(83 + 2.25 / 60), 1e-9);
  PosFix s = ParsePosition("W8ABC     201200 @201155z4001.50s/08302.25w>");
  EXPECT_NEAR(s.lat, -40.025, 1e-9);
  EXPECT_GT(s.lon, 0);
}

// An empty record means that no position may be stored under the call, whether the report was a
// kill of something unknown or its layout failed.
struct LayoutCase {
  const char* name;
  std::string line;
  const char* call;     // the station or object the record belongs to
  std::string record;   // expected, trailing blanks removed
  const char* label;
};

TEST(Reception, EveryLayoutStoredAsItsRecord) {
  const LayoutCase cases[] = {
      {"time-stamped UTC", "W8ABC>APRS,W8CMH*:@201155z4001.50N/08302.25W>090/045/Mobile", "W8ABC",
       "W8ABC     201200 @201155z4001.50N/08302.25W>090/045/Mobile", "New:"},
      {"time-stamped local", "W8ABC>APRS:/201155/4001.50N/08302.25W>Mobile", "W8ABC",
       "W8ABC     201200 /201155/4001.50N/08302.25W>Mobile", "New:"},
      {"time-stamped z", "W8ABC>APRS:z201155z4001.50N\\08302.25Wk", "W8ABC",
       "W8ABC     201200 z201155z4001.50N\\08302.25Wk", "New:"},
      {"plain position", "W8ABC>APRS:!4001.50N/08302.25W-Home station", "W8ABC",
       "W8ABC     201200 !******/4001.50N/08302.25W-Home station", "New:"},
      {"plain position after text", "W8ABC>APRS:Text first !4001.50N/08302.25W-Home", "W8ABC",
       "W8ABC     201200 !******/4001.50N/08302.25W-Home", "New:"},
      {"killed report, station unknown", "W8ABC>APRS:-201155z4001.50N/08302.25W>QRT", "W8ABC", "", "Kll:"},
      {"position whose layout fails", "W8ABC>APRS:@201155z4001.50N/08302.25X>Mobile", "W8ABC", "", "New:"},
      {"AMTOR beacon", "APRS DE KD8AMT2/201155/4001.49'08255.74(-AMTOR station", "KD8AMT-2",
       "KD8AMT-2  201200 @201155z4001.49N/08255.74W-AMTOR station", "New:"},
      {"AMTOR beacon without time", "APRS DE KD8AMT2!4001.49'08255.74(-AMTOR", "KD8AMT-2",
       "KD8AMT-2  201200 !******/4001.49N/08255.74W-AMTOR", "New:"},
      {"compressed report", std::string("N8CMP-9>Ph01JO,WIDE:\x1c") + "arJDZm", "N8CMP-9",
       "N8CMP-9   201200 @201200/4001.50N/08255.74W.090/045/APRSc", "New:"},
      {"compressed report, old fix", std::string("N8CMP-9>Ph01JO,WIDE:\x1c") + "ArJDZm", "N8CMP-9",
       "N8CMP-9   201200 @201200/4001.50N/08255.74W.090/045/APRSc" + std::string(12, ' ') + "(old fix)",
       "New:"},
      {"compressed report with comment", std::string("N8CMP-9>Ph01JO:\x1c") + "arJDZm*On I-71", "N8CMP-9",
       "N8CMP-9   201200 @201200/4001.50N/08255.74W.090/045/APRSc *On I-71", "New:"},
      {"old-form object", "W8EOC>APRS,W8CMH*:HAMFEST  *201155z3959.83N/08301.04WE Hamfest today", "HAMFEST",
       text::Pad("HAMFEST   201200 *201155z3959.83N/08301.04WE Hamfest today", 75) + "<EOC>", "Add:"},
      {"old-form kill of an unknown object", "W8EOC>APRS:HAMFEST  _201155z3959.83N/08301.04WE Gone", "HAMFEST",
       "", "Kld:"},
      {"old-form object without the table slash", "W8EOC>APRS:HAMFEST  *201155z3959.83N\\08301.04WE", "HAMFEST",
       "", "New:"},
  };
  for (const auto& c : cases) {
    RxStation rx;
    rx.Feed(c.line);
    EXPECT_EQ(rx.Label(), c.label) << c.name;
    EXPECT_EQ(rx.Record(c.call), c.record) << c.name;
  }
}

// A kill of something listed does not remove the record: the flag in column 17 becomes "-" and the
// label is "Pos:", where an unknown station gives "Kll:" and an unknown object "Kld:".
TEST(Reception, KilledReportsOfKnownStationsAndObjects) {
  RxStation rx;
  rx.Feed("W8ABC>APRS:@201155z4001.50N/08302.25W>Mobile");
  rx.Feed("W8ABC>APRS:-201158z4001.50N/08302.25W>QRT");
  EXPECT_EQ(rx.Label(), "Pos:");
  EXPECT_EQ(rx.Record("W8ABC").substr(17, 1), "-");

  rx.Feed("W8EOC>APRS:HAMFEST  *201155z3959.83N/08301.04WE Hamfest");
  // The object name fills nine characters, padded with blanks, and the tenth tells a live object
  // ("*") from a killed one ("_"). The "_" is stored as "-", the same flag as for a killed
  // station.
  rx.Feed("W8EOC>APRS:HAMFEST  _201158z3959.83N/08301.04WE Over");
  EXPECT_EQ(rx.Label(), "Pos:");
  EXPECT_EQ(rx.Record("HAMFEST").substr(17, 8), "-201158z");
  // The sender heard only objects: its LATEST entry exists, it has no position.
  EXPECT_EQ(rx.Record("W8EOC"), "");
  EXPECT_NE(rx.Latest("W8EOC"), "");
}

// The kill leaves no trace of the sender either, unlike a valid object report, which gives its
// sender a LATEST entry.
TEST(Reception, KillFromAStationNeverHeardIsNotListed) {
  RxStation rx;
  rx.Feed("W8EOC>APRS:HAMFEST  _201155z3959.83N/08301.04WE Gone");
  EXPECT_EQ(rx.Latest("W8EOC"), "");
  EXPECT_EQ(rx.st.tables.LatestCount, 0);
}

// The first report of an unlisted station is stored with "."; only a repeat gets the symbol of its
// SSID. That is why each report is fed twice.
TEST(Compressed, SymbolBySsidAndBeaconText) {
  // The string is joined from two parts because the "a" after \x1c is a hex digit and would be
  // read as part of the escape.
  const std::string report = std::string(">Ph01JO:\x1c") + "arJDZm";
  RxStation rx;
  rx.Feed("N8CMP-9" + report);
  EXPECT_EQ(rx.Record("N8CMP-9").substr(43, 1), ".");   // not listed yet
  rx.Feed("N8CMP-9" + report);
  EXPECT_EQ(rx.Record("N8CMP-9").substr(43, 1), ">");   // SSID 9
  rx.Feed("N8CMP-3" + report);
  rx.Feed("N8CMP-3" + report);
  EXPECT_EQ(rx.Record("N8CMP-3").substr(43, 1), "f");   // SSID 3
}

TEST(Compressed, SymbolTableFromThePacketAndTheBraces) {
  const std::string report = std::string(">Ph01JO:\x1c") + "arJDZm";
  RxStation rx;
  // Only the exact length of 17 characters replaces the table, and the packet is then used up: its
  // sender gets no LATEST entry. One character fewer makes it plain text.
  rx.Feed("W8SYM>APRS:!APRS1<ABCDEFGHIJKLMNOPQ");   // 17 characters: the table is replaced
  EXPECT_EQ(rx.st.maps.ssidSymbols, "ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(rx.Latest("W8SYM"), "");                 // nothing else happens
  rx.Feed("W8SYM>APRS:!APRS1<ABCDEFGHIJKLMNOP");    // 16: table kept, an ordinary text
  EXPECT_EQ(rx.st.maps.ssidSymbols, "ABCDEFGHIJKLMNOPQ");
  EXPECT_NE(rx.Latest("W8SYM"), "");
  // The symbol in braces arrives in a beacon before any position and must be kept for the later
  // reports. The table now holds only A to Q, so the "k" checked below cannot have come from the
  // SSID.
  rx.Feed("K8BRC-9>APRS:{k}Beacon with its own symbol");
  rx.Feed("K8BRC-9" + report);
  rx.Feed("K8BRC-9" + report);
  EXPECT_EQ(rx.Record("K8BRC-9").substr(43, 1), "k");
}

TEST(GridSquare, FourAndSixCharacterSquares) {
  RxStation rx;
  rx.Feed("W8ABC>APRS:[EN80] QRP rig");
  std::string four = rx.Record("W8ABC");
  EXPECT_EQ(rx.Label(), "New:");
  // Columns 17-24 take the first eight characters of the text as they stand. After a
  // four-character square that includes " Q", and the text behind the bracket is still stored
  // whole from column 44, so the Q appears twice.
  EXPECT_EQ(four.substr(17, 8), "[EN80] Q");
  EXPECT_EQ(four.substr(25, 18), "4020.  N/08224.  W");   // whole minutes
  EXPECT_EQ(four.substr(43), "q QRP rig");

  rx.Feed("N8SIX>APRS:[EN80ka]Six");
  std::string six = rx.Record("N8SIX");
  EXPECT_EQ(six.substr(17, 8), "[EN80ka]");
  EXPECT_EQ(six.substr(43), "?Six");
  EXPECT_EQ(six[32], 'N');
  // Columns 31 and 41 are the hundredths of the minutes. They are blank for a six-character
  // square; a four-character one has blank tenths as well.
  EXPECT_EQ(six[31], ' ');   // tenths of a minute kept
  EXPECT_EQ(six[41], ' ');
  // EN80 begins at 84 W and 40 N. The letter k is ten steps of 5 minutes east, 83.167 W, and ends
  // at 83.083 W; a is the first step of 2.5 minutes north, up to 40.042 N.
  PosFix p = ParsePosition(six);
  // Square EN80ka is 40.00..40.04 N, 83.08..83.17 W; the callsign spread stays inside it.
  EXPECT_GT(p.lat, 40.0);
  EXPECT_LT(p.lat, 40.042);
  EXPECT_GT(p.lon, 83.08);
  EXPECT_LT(p.lon, 83.17);
}

// Both calls name the same square and differ in one letter. The offset made from the callsign must
// still part them, in latitude or longitude.
TEST(GridSquare, CallsignSpreadSeparatesStationsInOneSquare) {
  RxStation rx;
  rx.Feed("N8SIX>APRS:[EN80ka]One");
  rx.Feed("W8SIX>APRS:[EN80ka]Two");
  PosFix a = ParsePosition(rx.Record("N8SIX"));
  PosFix b = ParsePosition(rx.Record("W8SIX"));
  EXPECT_TRUE(a.lat != b.lat || a.lon != b.lon);
}

// The number passed to parseGdSq is the index, from 0, of the character in front of the square,
// here the "[" at 11. XX are not digits and Z is beyond the last field letter R, so both squares
// give an empty position. Fed as a packet, the line still counts as text and enters LATEST.
TEST(GridSquare, InvalidSquaresGiveNoPosition) {
  RxStation rx;
  GridSquare bad = parseGdSq(rx.st, "W8ABC>APRS:[ENXX] text", 11, "W8ABC     ");
  EXPECT_EQ(bad.position, "");
  EXPECT_EQ(bad.suffix, "c");
  GridSquare off = parseGdSq(rx.st, "W8ABC>APRS:[ZZ99ab] text", 11, "W8ABC     ");
  EXPECT_EQ(off.position, "");
  rx.Feed("W8ABC>APRS:[ENXX] text");
  EXPECT_EQ(rx.Record("W8ABC"), "");
  EXPECT_NE(rx.Latest("W8ABC"), "");
}

TEST(GridSquare, MeteorScatterBeacon) {
  RxStation rx;
  rx.st.tx.meteorFlag = -1;
  // All-packets: the square is read from the destination, beam and power after "^".
  GridSquare g = parseGdSq(rx.st, "W8MS>EN80ka:^93", 4, "W8MS      ");
  EXPECT_EQ(g.suffix, "?090/090 watts Meteor Scatter!");
  EXPECT_FALSE(g.position.empty());
}

// The LATEST entry is made from the first position report by leaving out the coordinates, symbol
// and course, which gives "@201155/Mobile". Later position reports move only its receive stamp.
TEST(StorePosition, LatestTextFollowsTheFirstReport) {
  RxStation rx;
  rx.Feed("W8ABC>APRS:@201155z4001.50N/08302.25W>090/045/Mobile");
  EXPECT_EQ(rx.Latest("W8ABC"), "W8ABC     201200 @201155/Mobile");
  EXPECT_EQ(rx.Label(), "New:");
  rx.tp.clock.Advance(120);
  // Carries the advanced clock into the stamps; 120 seconds turn 201200 into 201202.
  RefreshStamps(rx.st);
  rx.Feed("W8ABC>APRS:@201157z4001.60N/08302.25W>090/045/Mobile");
  // Same comment: only the time of the LATEST entry moves.
  EXPECT_EQ(rx.Latest("W8ABC"), "W8ABC     201202 @201155/Mobile");
  EXPECT_EQ(rx.Label(), "Pos:");
  rx.Feed("W8ABC>APRS:@201158z4001.70N/08302.25W>090/045/Other words");
  // Even a different comment in a position report does not replace the stored text.
  EXPECT_EQ(rx.Latest("W8ABC"), "W8ABC     201202 @201155/Mobile");
}

}  // namespace

namespace {

// The beacon is rewritten in place as an ordinary packet line, so it can be decoded like any
// other. The call takes six characters and the SSID is the seventh: "W8AM  1" becomes W8AM-1. The
// signs ' and , stand for N and S, ( and ) for W and E. A time with a non-digit is dropped and the
// "!" form used; an unknown sign leaves the position as it came, though the header and time are
// converted.
TEST(ConvertAmtorBeacon, Forms) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"APRS DE KD8AMT2/201155/4001.49'08255.74(-AMTOR", "KD8AMT-2>APRS:@201155z4001.49N/08255.74W-AMTOR"},
      {"APRS DE KD8AMT2/201155/4001.49,08255.74)-South east", "KD8AMT-2>APRS:@201155z4001.49S/08255.74E-South east"},
      {"APRS DE KD8AMT2/2011x5/4001.49'08255.74(-Bad time", "KD8AMT-2>APRS:!4001.49N/08255.74W-Bad time"},
      {"APRS DE KD8AMT2/201155/4001.49?08255.74(-Unknown", "KD8AMT-2>APRS:@201155z4001.49?08255.74(-Unknown"},
      {"APRS DE W8AM  1!4001.49'08255.74(-No time", "W8AM-1>APRS:!4001.49N/08255.74W-No time"},
      {"APRS DE W8AM  1 status text", "W8AM-1>APRS:status text"},
  };
  for (const auto& c : cases) {
    std::string line = c.in;
    ConvertAmtorBeacon(line);
    EXPECT_EQ(line, c.out) << c.in;
  }
}

TEST(AnswerQuery, HfDoublesTheDelays) {
  RxStation rx;
  rx.st.config.hfFlag = -1;
  float now = rx.st.pf.clock.Timer();
  // Radius 50 is below the HF limit of 64: no random part, d = 4 x 2.
  rx.Feed("K8DEL>APRS:?APRS?40.000,-83.000,0050");
  // The doubled delay is 8, less the 4 by which the position goes ahead; the status follows 8
  // seconds later at now + 12.
  EXPECT_FLOAT_EQ(rx.st.tx.NextPositionTime, now + 4);
  EXPECT_FLOAT_EQ(rx.st.tx.NextStatusTime, now + 12);
}

}  // namespace
