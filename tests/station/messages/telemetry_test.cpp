// The telemetry screen as the text grid shows it: the defaults, a set of
// definition messages, values that do not fit, and the refresh on arrival.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "tests/station/messages/msg_fixture.h"

namespace {

void Beacon(Station& st, const std::string& call, const std::string& stamp, const std::string& info) {
  AppendBeaconText(st, text::Pad(text::Pad(call, 10) + stamp + " " + info, kLatestWidth));
}

std::string Row(MsgStation& m, int row) { return text::RTrim(m.rig.Row(row)); }
// Row 2: the title, and at its right end the station shown.
std::string Title(MsgStation& m) { return text::RTrim(text::Left(m.rig.Row(2), 66)); }
std::string Shown(MsgStation& m) { return text::Trim(text::Mid(m.rig.Row(2), 67)); }

TEST(Telemetry, DefaultsShowTheRawReadings) {
  MsgStation m;
  Station& st = m.St();
  Beacon(st, "W8TLM", "201205", "T#005,199,000,255,073,01101111");
  ShowTelemetry(st, true);
  EXPECT_EQ(st.ui.screenName, "TLM");
  EXPECT_EQ(Title(m), "   APRS TELEMETRY FOR DEFAULT TITLE");
  EXPECT_EQ(Shown(m), "W8TLM");
  EXPECT_EQ(Row(m, 4), "SER TIME Analog1  Analog2  Anlog3 Anlog4 Reltv4 Digtl1 Digtl2 Digtl3 Dig4 Dig5");
  EXPECT_EQ(Row(m, 5), "         units1   units2   units3 units4 unts5  BIT    BIT    BIT    BIT  BIT");
  EXPECT_EQ(Row(m, 6), "--- ---- -------- -------- ------ ------ ------ ------ ------ ------ ---- ----");
  EXPECT_EQ(Row(m, 7), "005 1205 199      0        255    73     73     ...    on     on     ...  on");
  EXPECT_EQ(Row(m, 8), "");
}

TEST(Telemetry, DefinitionMessagesNameScaleAndTitleTheChannels) {
  MsgStation m;
  Station& st = m.St();
  // Definitions a station sends to itself land in the MAIL log.
  m.Feed("W8TLM>APRS:W8TLM    :PARM.Battery,Temp,Light,Wind,Rain,Door,Alarm,Power,Fan,Pump");
  m.Feed("W8TLM>APRS:W8TLM    :UNIT.Volts,DegF,Lux,MPH,In,open,ON,up,run,run");
  m.Feed("W8TLM>APRS:W8TLM    :EQNS.0,0.1,0,0,0.5,-40,0,1,0,0,1,0,0,2,0");
  m.Feed("W8TLM>APRS:W8TLM    :BITS.10110,Weather shack{7");
  Beacon(st, "W8TLM", "201205", "T#005,199,000,255,073,01101111");
  Beacon(st, "W8TLM", "201206", "T#006,199,000,255,073,10111");
  Beacon(st, "W8TLM", "201207", "T#BAD 199,000,255,073,10111");  // no "," at its place: not shown
  ShowTelemetry(st, true);
  EXPECT_EQ(Title(m), "   APRS TELEMETRY FOR Weather shack");
  EXPECT_EQ(Row(m, 4), "SER TIME Battery  Temp     Light  Wind   Rain   Door   Alarm  Power  Fan  Pump");
  EXPECT_EQ(Row(m, 5), "         Volts    DegF     Lux    MPH    In     BIT    BIT    BIT    BIT  BIT");
  EXPECT_EQ(Row(m, 7), "006 1206 19.9     -40      255    73     146    open   ON     up     run  ...");
  EXPECT_EQ(Row(m, 8), "005 1205 19.9     -40      255    73     146    ...    ...    up     ...  ...");
  EXPECT_EQ(Row(m, 9), "");
  // Our own outgoing definition for the station is read after the MAIL rows and wins.
  st.msg.outCount = 1;
  st.msg.outMessages[1] = "To W8TLM    :BITS.11111,Own title{3";
  ShowTelemetry(st, true);
  EXPECT_EQ(Title(m), "   APRS TELEMETRY FOR Own title");
}

// Definitions name the station whose telemetry they describe by their
// addressee, whoever sends them; the screen uses only those of the station
// whose beacon it shows.
TEST(Telemetry, DefinitionsBelongToTheirAddressee) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;  // definition messages heard
    std::string outgoing;            // our own outgoing entry ("" none)
    const char* title;
  };
  const Case cases[] = {
      {"sent to itself", {"W8TLM>APRS:W8TLM    :BITS.11111,Shack"}, "", "Shack"},
      {"sent for it by another station", {"N0CTL-15>APRS:W8TLM    :BITS.11111,Remote"}, "", "Remote"},
      {"its own, sent for another station", {"W8TLM>APRS:W9ABC    :BITS.11111,Other"}, "", "DEFAULT TITLE"},
      {"another station's", {"W9ABC>APRS:W9ABC    :BITS.11111,Other"}, "", "DEFAULT TITLE"},
      {"for it, then another's",
       {"W8TLM>APRS:W8TLM    :BITS.11111,Shack", "W9ABC>APRS:W9ABC    :BITS.11111,Other"}, "", "Shack"},
      {"our own for it", {}, "To W8TLM    :BITS.11111,Ours{3", "Ours"},
      {"our own for us", {}, "To N0VEM    :BITS.11111,Ours{3", "DEFAULT TITLE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MsgStation m;
    Station& st = m.St();
    for (const std::string& line : c.lines) m.Feed(line);
    if (!c.outgoing.empty()) {
      st.msg.outCount = 1;
      st.msg.outMessages[1] = c.outgoing;
    }
    Beacon(st, "W8TLM", "201205", "T#005,199,000,255,073,01101111");
    ShowTelemetry(st, true);
    EXPECT_EQ(Title(m), std::string("   APRS TELEMETRY FOR ") + c.title);
  }
}

TEST(Telemetry, ShowsTheNewestSendersBeaconsOnly) {
  MsgStation m;
  Station& st = m.St();
  m.Feed("W8TLM>APRS:W8TLM    :EQNS.0,2,0,0,1,0,0,1,0,0,1,0,0,1,0");
  m.Feed("W9ABC>APRS:W9ABC    :EQNS.0,10,0,0,1,0,0,1,0,0,1,0,0,1,0");
  Beacon(st, "W9ABC", "201204", "T#001,001,000,000,000,00000");
  Beacon(st, "W8TLM", "201205", "T#002,001,000,000,000,00000");
  Beacon(st, "W9ABC", "201206", "T#003,001,000,000,000,00000");
  ShowTelemetry(st, true);
  EXPECT_EQ(Shown(m), "W9ABC");
  EXPECT_EQ(text::Left(Row(m, 7), 12), "003 1206 10 ");
  EXPECT_EQ(text::Left(Row(m, 8), 12), "001 1204 10 ");
  EXPECT_EQ(Row(m, 9), "");
  // A beacon of the other station arriving while shown switches the screen to it.
  m.Feed("W8TLM>APRS:T#004,001,000,000,000,00000");
  EXPECT_EQ(Shown(m), "W8TLM");
  EXPECT_EQ(text::Left(Row(m, 7), 4), "004 ");
  EXPECT_EQ(text::Left(Row(m, 8), 12), "002 1205 2  ");
  EXPECT_EQ(Row(m, 9), "");
}

TEST(Telemetry, ShortBadAndHugeDefinitionsKeepTheGrid) {
  MsgStation m;
  Station& st = m.St();
  m.Feed("W8TLM>APRS:W8TLM    :EQNS.1e308,0,0,0,1,12345678,,,,x,y");
  m.Feed("W8TLM>APRS:W8TLM    :PARM.,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,");
  m.Feed("W8TLM>APRS:W8TLM    :BITS.");
  Beacon(st, "W8TLM", "201205", "T#001,999,abc,,");
  ShowTelemetry(st, true);
  EXPECT_EQ(Row(m, 4), "SER TIME Analog1  Analog2  Anlog3 Anlog4 Reltv4 Digtl1 Digtl2 Digtl3 Dig4 Dig5");
  // 1e308 x 999 squared overflows, 12345678 does not fit: stars; missing fields keep the defaults.
  EXPECT_EQ(text::Left(Row(m, 7), 34), "001 1205 ******** ******** 0      ");
  for (int r = 1; r <= 25; ++r) EXPECT_LE(m.rig.Row(r).size(), 80u);
}

TEST(Telemetry, SixteenNewestAndRefreshedWhenOneArrives) {
  MsgStation m;
  Station& st = m.St();
  for (int i = 1; i <= 20; ++i)
    Beacon(st, "W8TLM", "2012" + text::ZeroPad(i, 2), "T#" + text::ZeroPad(i, 3) + ",001,002,003,004,11111");
  ShowTelemetry(st, true);
  EXPECT_EQ(text::Left(Row(m, 7), 8), "020 1220");
  EXPECT_EQ(text::Left(Row(m, 22), 8), "005 1205");
  EXPECT_EQ(Row(m, 23).find("004 1204"), std::string::npos);
  m.Feed("W8TLM>APRS:T#021,005,006,007,008,00000");
  EXPECT_EQ(text::Left(Row(m, 7), 4), "021 ");
  EXPECT_EQ(text::Left(Row(m, 8), 4), "020 ");
}

}  // namespace
