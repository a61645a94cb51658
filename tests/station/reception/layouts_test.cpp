// Today's report layouts through reception to their stored records: Mic-E,
// "=" positions, base-91 compressed reports, "h" time stamps, overlays,
// ";" objects, ")" items, third-party packets and position ambiguity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/station/reception/rx_helpers.h"

namespace {

struct Case {
  const char* name;
  std::string line;
  const char* call;     // the station, object or item the record belongs to
  std::string record;   // columns 18-80, trailing blanks removed
};

std::string Stored(RxStation& rx, const char* call) {
  std::string r = rx.Record(call);
  return r.size() > 17 ? r.substr(17) : std::string();
}

// Objects and items carry their originator in record columns 76-80.
std::string WithOriginator(const std::string& cols18on, const char* tag) {
  return text::Pad(cols18on, 58) + tag;
}

TEST(CurrentLayouts, EachStoredInTheTimeStampedLayout) {
  const Case cases[] = {
      // Mic-E: latitude and message in the destination, longitude, speed,
      // course and symbol in the information field (encoded by hand).
      {"Mic-E 10-99 degrees west", "W8MIC>S3RU6T,WIDE1-1:`d_f\x1e\x1eO>/", "W8MIC",
       "!******/3325.64N/07207.74W>251/020 In Service"},
      {"Mic-E 0-9 degrees east", "W8MIC>UQRPS0:`{a!\x1c\x1c\x1ck\\]", "W8MIC",
       "!******/5120.30N\\00509.05Ek000/000 Off Duty ]"},
      {"Mic-E 100-109 degrees", "W8MIC>TR3UUU:`p=&%QX-/", "W8MIC",
       "!******/4235.55N/10433.10W-360/095 En Route"},
      {"Mic-E 110-179 degrees south east", "W8MIC>3350Q2:'O(\x7fkv!j/", "W8MIC",
       "!******/3350.12S/15112.99Ej005/799 Emergency"},
      {"Mic-E custom message, 179 degrees", "W8MIC>A00PPP:`kW\x1c(;3[/", "W8MIC",
       "!******/0000.00N/17959.00W[123/123 Custom-3"},
      {"Mic-E altitude behind a type character", "W8MIC>S3RU6T:`d_f\x1e\x1eO>/]\"4{}Hello", "W8MIC",
       "!******/3325.64N/07207.74W>251/020/A=000328 In Service ]Hello"},
      {"Mic-E ambiguous latitude", "W8MIC>S9PULZ:`d_f\x1e\x1eO>/", "W8MIC",
       "!******/3905.50N/07207.50W>251/020 In Service"},
      {"Mic-E overlay, course byte lost by the monitor", "W8MIC>S3RU6T:`d_fl k/x", "W8MIC",
       "!******/3325.64N/07207.74Wk000/000 In Service x"},
      // "=" and "h" stamps
      {"= position", "W8ABC>APRS:=4001.50N/08302.25W-Home", "W8ABC", "=******/4001.50N/08302.25W-Home"},
      {"/ with HHMMSS", "W8ABC>APRS:/123456h4001.50N/08302.25W>088/036", "W8ABC",
       "/201234z4001.50N/08302.25W>088/036"},
      {"@ with HHMMSS", "W8ABC>APRS:@123456h4001.50N/08302.25W>", "W8ABC", "@201234z4001.50N/08302.25W>"},
      // Overlays in the table column
      {"overlay letter", "W8ABC>APRS:!4001.50NS08302.25W#PHG5132", "W8ABC", "!******/4001.50NS08302.25W#PHG5132"},
      {"overlay digit, time-stamped", "W8ABC>APRS:@201155z4001.50N208302.25W#", "W8ABC",
       "@201155z4001.50N208302.25W#"},
      // Base-91 compressed: course/speed, range, altitude
      {"compressed course/speed", "W8ABC>APRS:=/5L!!<*e7>7P[Moving", "W8ABC",
       "=******/4930.00N/07245.00W>088/036Moving"},
      {"compressed range", "W8ABC>APRS:!/5L!!<*e7>{?!", "W8ABC", "!******/4930.00N/07245.00W>RNG0020"},
      {"compressed altitude", "W8ABC>APRS:!/5L!!<*e7OS]S", "W8ABC", "!******/4930.00N/07245.00WO/A=010004"},
      {"compressed, no course", "W8ABC>APRS:@092345z/5L!!<*e7>  !", "W8ABC", "@092345z4930.00N/07245.00W>"},
      {"compressed overlay a-j", "W8ABC>APRS:=a5L!!<*e7#  !", "W8ABC", "=******/4930.00N007245.00W#"},
      {"compressed after ! in text", "W8ABC>APRS:hello!/5L!!<*e7>7P[", "W8ABC",
       "!******/4930.00N/07245.00W>088/036"},
      // Ambiguity: the centre of the box
      {"ambiguity 1 digit", "W8ABC>APRS:!4903.5 N/07201.7 W-", "W8ABC", "!******/4903.55N/07201.75W-"},
      {"ambiguity 2 digits", "W8ABC>APRS:!4903.  N/07201.  W-", "W8ABC", "!******/4903.50N/07201.50W-"},
      {"ambiguity 3 digits", "W8ABC>APRS:!490 .  N/0720 .  W-", "W8ABC", "!******/4905.00N/07205.00W-"},
      {"ambiguity 4 digits", "W8ABC>APRS:!49  .  N/072  .  W-", "W8ABC", "!******/4930.00N/07230.00W-"},
      {"longitude as ambiguous as latitude", "W8ABC>APRS:=4903.  N/07201.75W-", "W8ABC",
       "=******/4903.50N/07201.50W-"},
      // Objects and items from themselves
      {"; object", "W8ABC>APRS:;LEADER   *092345z4903.50N/07201.75W>088/036", "LEADER",
       WithOriginator("*092345z4903.50N/07201.75W>088/036", "<ABC>")},
      {"; object HHMMSS, compressed", "W8ABC>APRS:;CAR      *123456h/5L!!<*e7>7P[", "CAR",
       WithOriginator("*201234z4930.00N/07245.00W>088/036", "<ABC>")},
      {") item", "W8ABC>APRS:)AID #2!4903.50N/07201.75WA", "AID #2",
       WithOriginator("*******/4903.50N/07201.75WA", "<ABC>")},
      {") item, 3-character name", "W8ABC>APRS:)XYZ!4903.50N\\07201.75W!", "XYZ",
       WithOriginator("*******/4903.50N\\07201.75W!", "<ABC>")},
      // Third-party: the inner packet as heard
      {"third-party", "W8GATE>APRS,W8CMH*:}K8XYZ>APRS,TCPIP,W8GATE*:!4001.50N/08302.25W-Home", "K8XYZ",
       "!******/4001.50N/08302.25W-Home"},
  };
  for (const auto& c : cases) {
    RxStation rx;
    rx.Feed(c.line);
    EXPECT_EQ(Stored(rx, c.call), c.record) << c.name;
  }
}

// "h" stamps carry no day: the one that puts the stamp nearest before the
// receipt (UTC) is taken, allowing the sender's clock an hour ahead of ours.
TEST(CurrentLayouts, HhmmssStampsTakeTheDayTheyWereSentOn) {
  struct Case {
    const char* name;
    int month, day, year;
    double seconds;   // receipt time of day on the station's clock
    bool utc;         // the clock keeps UTC (else it is 5 hours behind)
    const char* stamp;
    const char* stored;
  } cases[] = {
      {"same day", 12, 20, 2026, 12 * 3600.0, true, "120000h", "201200z"},
      {"sender's clock a little ahead", 12, 20, 2026, 12 * 3600.0, true, "123456h", "201234z"},
      {"sent before midnight, heard after", 12, 20, 2026, 60, true, "235950h", "192359z"},
      {"across the year's end", 1, 1, 2027, 60, true, "235950h", "312359z"},
      {"across a leap February's end", 3, 1, 2028, 60, true, "235950h", "292359z"},
      {"ahead across midnight", 12, 31, 2026, 86340, true, "000030h", "010000z"},
      {"local clock, UTC already the next day", 12, 20, 2026, 19 * 3600.0 + 60, false, "000030h", "210000z"},
      {"local clock, UTC still the same day", 12, 20, 2026, 18 * 3600.0, false, "225900h", "202259z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RxStation rx(c.seconds);
    rx.st.pf.clock.SetDate(c.month, c.day, c.year);
    rx.st.config.pcClockUtcFlag = c.utc ? 1 : 0;
    rx.st.config.timeZone = -5;
    rx.Feed(std::string("W8ABC>APRS:/") + c.stamp + "4001.50N/08302.25W>");
    EXPECT_EQ(Stored(rx, "W8ABC").substr(1, 7), c.stored);
  }
}

TEST(CurrentLayouts, ObjectsItemsAndThirdPartyNeverMoveTheSender) {
  const char* lines[] = {
      "W8ABC>APRS:;LEADER   *092345z4903.50N/07201.75W>",
      "W8ABC>APRS:)AID #2!4903.50N/07201.75WA",
      "W8ABC>APRS:}K8XYZ>APRS,TCPIP:!4001.50N/08302.25W-",
      "W8ABC>APRS:;BAD      *092345z4903.50N",   // no position: nobody's position
      "W8ABC>APRS:)BAD!4903.50N/07201.75",
  };
  for (const char* line : lines) {
    RxStation rx;
    rx.Feed("W8ABC>APRS:>my status");
    rx.Feed(line);
    EXPECT_EQ(rx.Record("W8ABC"), "") << line;
    EXPECT_EQ(rx.Record("BAD"), "") << line;
  }
}

TEST(CurrentLayouts, KillsOfObjectsAndItems) {
  struct KillCase {
    const char* alive;
    const char* killed;
    const char* name;
  } cases[] = {
      {"W8ABC>APRS:;LEADER   *092345z4903.50N/07201.75W>", "W8ABC>APRS:;LEADER   _092400z4903.50N/07201.75W>",
       "LEADER"},
      {"W8ABC>APRS:)AID #2!4903.50N/07201.75WA", "W8ABC>APRS:)AID #2_4903.50N/07201.75WA", "AID #2"},
  };
  for (const auto& c : cases) {
    RxStation unknown;
    unknown.Feed(c.killed);
    EXPECT_EQ(unknown.Label(), "Kld:") << c.name;
    EXPECT_EQ(unknown.Record(c.name), "") << c.name;

    RxStation known;
    known.Feed(c.alive);
    known.Feed(c.killed);
    EXPECT_EQ(text::At(known.Record(c.name), kColKind), '-') << c.name;
  }
}

TEST(CurrentLayouts, ThirdPartyKeepsTheOuterHeader) {
  RxStation rx;
  rx.Feed("W8GATE>APRS,W8CMH*:}K8XYZ>APRS,TCPIP,W8GATE*:>gated status");
  int slot = FindLatest(rx.st, "K8XYZ     ");
  ASSERT_GT(slot, 0);
  EXPECT_EQ(text::RTrim(rx.st.tables.HeaderList[slot]), " W8GATE>APRS,W8CMH*:");
  EXPECT_EQ(rx.Latest("K8XYZ").substr(17), ">gated status");
  // Not heard directly, even without a digipeater mark.
  rx.Feed("W8GATE>APRS:}K8XYZ>APRS:>again");
  EXPECT_EQ(rx.st.tables.HeaderList[slot][0], ' ');
}

// A gateway that only relays is still a station on the air: listed as heard,
// with its own header and count, its text and position left alone.
TEST(CurrentLayouts, AGatewayThatOnlyRelaysIsListedAsHeard) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* header;   // the gateway's header-list entry, trailing blanks removed
    const char* latest;   // its LATEST text from column 18
    int heard;            // its count this hour
  } cases[] = {
      {"heard directly", {"W8GATE>APRS:}K8XYZ>APRS,TCPIP:>gated status"}, "*W8GATE>APRS:", "NEW", 1},
      {"through a digipeater", {"W8GATE>APRS,W8CMH*:}K8XYZ>APRS:!4001.50N/08302.25W-"}, " W8GATE>APRS,W8CMH*:",
       "NEW", 1},
      {"its own beacon kept",
       {"W8GATE>APRS:>igate on 144.39", "W8GATE>APRS:}K8XYZ>APRS:>one", "W8GATE>APRS:}K8XYZ>APRS:>two"},
       "*W8GATE>APRS:", ">igate on 144.39", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RxStation rx;
    for (const std::string& line : c.lines) rx.Feed(line);
    const int slot = FindLatest(rx.st, "W8GATE    ");
    ASSERT_GT(slot, 0);
    EXPECT_EQ(text::RTrim(rx.st.tables.HeaderList[slot]), c.header);
    EXPECT_EQ(rx.Latest("W8GATE").substr(17), c.latest);
    EXPECT_EQ(rx.st.tables.HeardTable[rx.st.tables.HourColumn][slot], c.heard);
    EXPECT_EQ(rx.Record("W8GATE"), "");
    EXPECT_GT(FindLatest(rx.st, "K8XYZ     "), 0);
  }
}

TEST(CurrentLayouts, MicEDestinationsPassTheHeaderFilter) {
  RxStation rx;
  ParseHeader(rx.st, "W8MIC>S3RU6T,WIDE1-1:`d_f\x1e\x1eO>/");
  EXPECT_EQ(rx.st.rx.AcceptCode, 1);
  ParseHeader(rx.st, "W8MIC>S3RU6T:>not Mic-E");
  EXPECT_EQ(rx.st.rx.AcceptCode, 0);
  ParseHeader(rx.st, "W8MIC>S3RU6M:`d_f\x1e\x1eO>/");   // M is no destination character
  EXPECT_EQ(rx.st.rx.AcceptCode, 0);
}

TEST(MicE, EveryMessageBitCombination) {
  const std::pair<const char*, const char*> cases[] = {
      {"PPP", "Off Duty"},  {"PP0", "En Route"},  {"P0P", "In Service"}, {"P00", "Returning"},
      {"0PP", "Committed"}, {"0P0", "Special"},   {"00P", "Priority"},   {"000", "Emergency"},
      {"AAA", "Custom-0"},  {"AA0", "Custom-1"},  {"A0A", "Custom-2"},   {"A00", "Custom-3"},
      {"0AA", "Custom-4"},  {"0A0", "Custom-5"},  {"00A", "Custom-6"},   {"LLL", "Emergency"},
      {"ZZZ", "Off Duty"},  {"KKK", "Custom-0"},  {"PA0", "Unknown"},    {"KLZ", "Unknown"},
  };
  for (const auto& [dest, message] : cases) EXPECT_EQ(MicEMessage(std::string(dest) + "000"), message) << dest;
}

TEST(MicE, RefusesWhatIsNotMicE) {
  ReportPosition p;
  const std::pair<const char*, const char*> cases[] = {
      {"S3RU6", "`d_f\x1e\x1eO>/"},          // destination too short
      {"S3RUAT", "`d_f\x1e\x1eO>/"},         // custom bit outside the message columns
      {"S3RU6T", "`d_f\x1e"},                // information field too short
      {"S3RU6T", "`\x10_f\x1e\x1eO>/"},      // longitude byte below 28
      {"S3RU6T", "`d_f\x1e\x1eO>|"},         // no symbol table
      {"9SRU6T", "`d_f\x1e\x1eO>/"},         // 93 degrees of latitude
  };
  for (const auto& [dest, info] : cases) EXPECT_FALSE(MicEPosition(dest, info, p)) << dest << " " << info;
}

TEST(Base91, TheThreeFormsAndTheirLimits) {
  ReportPosition p;
  ASSERT_TRUE(CompressedPosition("/5L!!<*e7>7P[", p));
  EXPECT_EQ(p.lat + p.table + p.lon + p.symbol + p.fields, "4930.00N/07245.00W>088/036");
  ASSERT_TRUE(CompressedPosition("/5L!!<*e7>{?!", p));
  EXPECT_EQ(p.fields, "RNG0020");
  ASSERT_TRUE(CompressedPosition("/5L!!<*e7OS]S", p));
  EXPECT_EQ(p.fields, "/A=010004");
  ASSERT_TRUE(CompressedPosition("/5L!!<*e7>!!!", p));
  EXPECT_EQ(p.fields, "360/000");   // course 0 is north
  ASSERT_TRUE(CompressedPosition("\\!!!!!!!!>   ", p));
  EXPECT_EQ(p.lat + p.lon, "9000.00N18000.00W");
  ASSERT_TRUE(CompressedPosition("/_H!!tbe8>   ", p));
  EXPECT_EQ(p.lat + p.lon, "3330.00S15115.00E");
  EXPECT_FALSE(CompressedPosition("/{{{{!!!!>   ", p));  // beyond the south pole
  EXPECT_FALSE(CompressedPosition("/5L!|<*e7>7P[", p));   // "|" is no base-91 digit
  EXPECT_FALSE(CompressedPosition("/5L!!<*e7>7P", p));    // too short
  EXPECT_FALSE(CompressedPosition("k5L!!<*e7>7P[", p));   // no table
  EXPECT_FALSE(CompressedPosition("/5L! <*e7>7P[", p));   // a blank in the latitude
}

TEST(Ambiguity, BlanksThatAreNotTrailingDigitsAreNoPosition) {
  ReportPosition p;
  EXPECT_FALSE(UncompressedPosition("49 3.50N/07201.75W-", p));
  EXPECT_FALSE(UncompressedPosition("4903. 0N/07201.75W-", p));
  EXPECT_FALSE(UncompressedPosition("9103.50N/07201.75W-", p));
  EXPECT_FALSE(UncompressedPosition("9000.01N/07201.75W-", p));
  EXPECT_FALSE(UncompressedPosition("4903.50N/18000.01W-", p));
  EXPECT_TRUE(UncompressedPosition("9000.00S/18000.00E-", p));
  EXPECT_FALSE(UncompressedPosition("4903.50N|07201.75W-", p));
  ASSERT_TRUE(UncompressedPosition("4903.57N/07201.  W-", p));   // longitude's own blanks
  EXPECT_EQ(p.lat + p.lon, "4903.57N07201.50W");
}

}  // namespace
