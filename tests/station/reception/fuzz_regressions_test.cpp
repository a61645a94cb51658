// Hostile lines through reception: every one leaves the tables in shape.
// Inputs the reception fuzzer (fuzz/reception_fuzz.cpp) finds failing are
// kept here once fixed; the first rows are the shapes it exercises most.
#include <gtest/gtest.h>

#include "fuzz/reception_invariants.h"
#include "tests/station/reception/rx_helpers.h"

namespace {

// Takes ints because values such as 0xff would be a narrowing error in a braced list of signed
// char. Each one is cast to a single byte, and 0x00 is kept as a character of the string.
std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

TEST(ReceptionFuzzRegressions, HostileLinesKeepTheTablesInShape) {
  const std::string c28 = std::string(1, '\x1c');
  // Lines with NUL bytes are built by count or through Bytes, since a std::string made from a
  // plain literal ends at the first NUL. The 1e308 fields lie near the top of the double range, so
  // a number read from one overflows to infinity when multiplied by 60, for instance.
  const std::vector<std::string> lines = {
      "",
      ">",
      ":::::::::::::::",
      "ABC>DEF:",
      "ABC>DEF:x",
      "W8ABC>APRS:" + c28 + Bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0xff}),
      "W8ABC>" + Bytes({0xff, 0xfe, 0xfd, 0x80, 0x81, 0x82}) + ":" + c28 + "\x7f\x7f\x7f\x7f\x7f\x7f",
      "W8ABC>APRS:!.....",
      "W8ABC>APRS:!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!",
      "W8ABC>APRS:@1e308z1e308N/1e308W>1e308/1e308",
      "W8ABC>APRS:@999999z9999.99N/99999.99W>999/999",
      "W8ABC>APRS:[", "W8ABC>APRS:[]", "W8ABC>APRS:[AA00]", "W8ABC>APRS:[zz99zz]",
      "W8ABC>APRS:[\xff\xff\x39\x39\xff\xff]",
      "W8ABC>APRS:OBJECTNAM*",
      "W8ABC>APRS:OBJECTNAM_",
      "W8ABC>APRS:OBJECTNAM*111111z1111.11N/11111.11W>" + std::string(200, 'x'),
      "W8ABC>APRS:OBJECTNAM_111111z1111.11N/11111.11W>",
      "APRS DE ", "APRS DE X", "APRS DE ABCDEF1/", "APRS DE ABCDEF1!", "APRS DE ABCDEF1/999999/1234567'12345678(",
      "APRS DE ABCDEF1!1234567'12345678(",
      "pms:", "cmd:", "pms:cmd:", "cmd:pms:W8ABC>APRS:>x",
      "W8ABC>APRS:?APRS?", "W8ABC>APRS:?APRS?xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
      "W8ABC>APRS:?APRS?1e308,1e308,1e308",
      "W8ABC>APRS:!APRS1<" + std::string(17, '\0'),
      "W8ABC>APRS:Ping! ",
      "W8ABC>APRS:#", "W8ABC>APRS:*", "W8ABC>APRS:*1234567890123",
      "W8ABC>APRS:$GPGGA,", "W8ABC>APRS:$$$$$$$,,,,,,,",
      "W8ABC>APRS:" + std::string(117, '\0'),
      std::string(500, '>') + ":" + std::string(500, ':'),
      "W8ABC>ID:x", "W8ABC>DGPS:xxxxxxxxxxxxxxxxxxx.xxxx",
      "\x02\x03\x02\x03", "\x03\x02W8ABC>APRS:x", "$GPVTG,",
      "W8ABC>APRS,GATE,>>>>:>>>>>",
      // Today's layouts cut short or filled with bytes out of range
      "W8ABC>S3RU6T:`", "W8ABC>S3RU6T:'" + Bytes({0x1c, 0x1c, 0x1c, 0x1c, 0x1c, 0x1c, 0x1c}),
      "W8ABC>ZZZZZZ:`" + Bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}) + "}}}}",
      "W8ABC>KKKLLL-15:`d_f\x1e\x1eO>/{{{}",
      "W8ABC>APRS:!/", "W8ABC>APRS:=/5L!!<*e7>7P", "W8ABC>APRS:@", "W8ABC>APRS:/123456h",
      "W8ABC>APRS:@999999h/{{{{{{{{>{{{", "W8ABC>APRS:!j!!!!!!!!" + Bytes({0x7f, 0xff, 0x00}),
      "W8ABC>APRS:;", "W8ABC>APRS:;" + std::string(9, ' ') + "*", "W8ABC>APRS:;NAME     _1234567",
      "W8ABC>APRS:)", "W8ABC>APRS:)!", "W8ABC>APRS:)AB!4903.50N/07201.75W-", "W8ABC>APRS:)_________",
      "W8ABC>APRS:}", "W8ABC>APRS:}:", "W8ABC>APRS:}>:", "W8ABC>APRS:}}}}}}}}",
      "W8ABC>APRS:" + std::string(60, '}') + "K8XYZ>APRS:!4001.50N/08302.25W-",
      "W8ABC>APRS:x!" + std::string(39, '!'), "W8ABC>APRS:!4 03.5 N/07201.7 W-",
      "W8ABC>APRS:!  " + std::string(17, ' '),
  };
  // Every line alone in each mode set, then all of them in a row.
  const std::function<void(Station&)> modes[] = {
      [](Station&) {},
      [](Station& s) {
        // Flags are on at -1. Other/BCNS and meteor scatter each let unknown destinations through
        // the header parse, so those lines are not dropped there, and AEA takes the destination
        // after the last ">".
        s.config.aeaFlag = -1;
        s.tx.meteorFlag = -1;
        s.rx.otherBcnsFilter = -1;
        s.rx.junkFilter = -1;
      },
      [](Station& s) {
        // The grid filter opens the header parse to unknown destinations too, here together with
        // the modes that bring in other line sources.
        s.tx.masterSlave = -1;
        s.config.gpsTncFlag = -1;
        s.config.dxClusterFlag = -1;
        s.tx.gridFilter = -1;
        s.rx.posFilter = -1;
      },
  };
  // One station per mode set takes all the lines in order, so whatever a line leaves behind is
  // still there for the next. The order of the list is therefore part of the test.
  for (const auto& mode : modes) {
    RxStation rx;
    mode(rx.st);
    for (const auto& line : lines) {
      rx.Feed(line);
      // An empty result means the tables are in shape. Checking after each line makes the first
      // failure name the line that did the damage; later ones may only repeat it.
      EXPECT_EQ(CheckReceptionInvariants(rx.st), "") << line;
    }
  }
}

TEST(ReceptionFuzzRegressions, FloodOfStationsAndObjects) {
  RxStation rx;
  rx.st.tables.TrackedIndex = 0;
  rx.st.tables.AlarmIndex = 0;
  for (int i = 0; i < 400; ++i) {
    // Four digits keep every name the same length, and the last two serve as minutes. At i = 175,
    // n is "1175" and the position 4075.00N/08375.00W, so the flood also carries minutes past 59.
    std::string n = std::to_string(1000 + i);
    rx.Feed("K" + n + ">APRS:!40" + n.substr(2) + ".00N/083" + n.substr(2) + ".00W-x" + n);
    // "OBJ", four digits and two blanks fill the nine-character object name, which puts the "*"
    // right behind it.
    rx.Feed("K" + n + ">APRS:OBJ" + n + "  *201200z4000.00N/08300.00W>obj");
    ASSERT_EQ(CheckReceptionInvariants(rx.st), "") << i;
  }
  // The 400 passes offer up to 800 names, so the counts must stop at the limit. TrackCount is also
  // the highest track index in use, hence strictly below kTrackSlots.
  EXPECT_EQ(rx.st.tables.StationCount, kMaxStations);
  EXPECT_EQ(rx.st.tables.LatestCount, kMaxStations);
  EXPECT_LT(rx.st.tables.TrackCount, kTrackSlots);
}

}  // namespace
