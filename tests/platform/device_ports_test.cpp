// The device stand-ins and the TNC stand-in's GPS at the port: what a
// station reading the port sees, paced on the virtual clock.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/clock.h"
#include "platform/device_sim.h"
#include "platform/serial.h"
#include "platform/tnc_sim.h"
#include "tests/support/test_platform.h"

namespace pf {
namespace {

TEST(DevicePorts, StandInSettings) {
  TestPlatform tp;
  std::ofstream(tp.dir + "/wx.dat") << "0 !!40A7C00000012\n5 !!40C7D00000012\n";
  struct Case {
    std::string setting;
    bool ok;
  } cases[] = {
      {"wx:wx.dat", true},          {"WX:wx.dat@fast", true},    {"df:wx.dat@loop,paced", true},
      {"wx:", false},               {"wx:missing.dat", false},   {"df:wx.dat@echo=RELAY", false},
      {"wx:wx.dat@bogus", false},   {"gpsd:", true},             {"gpsd:host:0", false},
      {"sim:@gps=wx.dat,spm,gpsevery=2", true}, {"sim:@gps=missing.nmea", false},
      {"sim:@gpsevery=0", false},
  };
  for (const Case& c : cases) {
    std::string error;
    auto port = MakePort(c.setting, tp.dir, tp.clock, error);
    EXPECT_EQ(port != nullptr, c.ok) << c.setting << ": " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.setting;
    }
  }
}

// A reading leaves the port as its 15 characters plus CR LF, 17 bytes in all, and the # line is
// never sent. The sizes below are built on that 17.
TEST(DevicePorts, WeatherStandInPacedFastAndLooped) {
  TestPlatform tp;
  std::ofstream(tp.dir + "/wx.dat") << "# readings\n0 AAAAAAAAAAAAAAA\n5 BBBBBBBBBBBBBBB\n";
  std::string error;
  auto paced = DeviceSimPort::Make("wx.dat", tp.dir, tp.clock, error);
  ASSERT_TRUE(paced) << error;
  paced->Open(2400);
  EXPECT_EQ(paced->Read(), "AAAAAAAAAAAAAAA\r\n");
  EXPECT_EQ(paced->Read(), "");
  // The clock has not moved since Open, so the whole 5 seconds to the second reading are still to
  // come.
  EXPECT_NEAR(paced->SecondsUntilData(), 5, 0.01);
  tp.clock.Advance(5);
  EXPECT_EQ(paced->Read(), "BBBBBBBBBBBBBBB\r\n");
  EXPECT_TRUE(paced->Drained());
  auto fast = DeviceSimPort::Make("wx.dat@fast,loop", tp.dir, tp.clock, error);
  fast->Open(2400);
  std::string got = fast->Read();
  EXPECT_EQ(got.substr(0, 51), "AAAAAAAAAAAAAAA\r\nBBBBBBBBBBBBBBB\r\nAAAAAAAAAAAAAAA\r\n");   // again from the start
  EXPECT_LE(got.size(), DeviceSimPort::kBacklog + 17);   // a small backlog, not an endless one
  std::string more = fast->Read();
  EXPECT_FALSE(more.empty());
  // Only whole readings are handed out, so a second read never starts or ends inside one.
  EXPECT_EQ(more.size() % 17, 0u);
  EXPECT_FALSE(fast->Drained());
}

// Two pairs of sentences, told apart by their last digit. The tests below expect one pair a
// second, round and round: pair 1 at second 1, pair 2 at second 2, pair 1 again at second 3.
SimTncOptions GpsOptions(bool spm) {
  SimTncOptions o;
  o.spm = spm;
  o.gpsSentences = {"$GPGGA,1", "$GPVTG,1", "$GPGGA,2", "$GPVTG,2"};
  return o;
}

TEST(DevicePorts, GpsBehindTheDtrSwitch) {
  TestPlatform tp;
  SimTncPort port(tp.clock, ParseCapture("0 W1AW>APRS:>one\n3 W1AW>APRS:>two\n"), GpsOptions(false));
  port.Open(9600);
  EXPECT_TRUE(port.DtrOn());   // opened with the TNC connected
  tp.clock.Advance(1.5);
  EXPECT_EQ(port.Read(), "W1AW>APRS:>one\r");
  port.SetDtr(false);          // the switch turns to the GPS
  // The clock reaches 2.5 here. Pair 1 fell due at second 1, while the TNC was still connected,
  // and is lost; only pair 2 of second 2 is read.
  tp.clock.Advance(1);
  EXPECT_EQ(port.Read(), "$GPGGA,2\r\n$GPVTG,2\r\n");
  port.Write("hello\r");       // the TNC hears nothing meanwhile
  tp.clock.Advance(2);
  EXPECT_EQ(port.Read().substr(0, 10), "$GPGGA,1\r\n");
  port.SetDtr(true);
  port.SetRts(true);
  // This packet fell due at second 3, during the GPS spell, and was held until DTR came back.
  EXPECT_EQ(port.Read(), "W1AW>APRS:>two\r");
  EXPECT_EQ(port.LogText().find("TX"), std::string::npos);
  EXPECT_NE(port.LogText().find("DTR off"), std::string::npos);
  EXPECT_NE(port.LogText().find("DTR on"), std::string::npos);
}

// With spm set, the sentences share the line with the packets in order of time and end in a bare
// CR, where the switched GPS above ends them in CR LF.
TEST(DevicePorts, GpsPassedByTheTnc) {
  TestPlatform tp;
  SimTncPort port(tp.clock, ParseCapture("0.5 W1AW>APRS:>one\n2.5 W1AW>APRS:>two\n"), GpsOptions(true));
  port.Open(9600);
  std::string got;
  for (int i = 0; i < 30; ++i) {
    tp.clock.Advance(0.1);
    got += port.Read();
  }
  EXPECT_EQ(got, "W1AW>APRS:>one\r$GPGGA,1\r$GPVTG,1\r$GPGGA,2\r$GPVTG,2\rW1AW>APRS:>two\r$GPGGA,1\r$GPVTG,1\r");
  port.SetDtr(false);   // DTR changes nothing here
  tp.clock.Advance(1);
  EXPECT_EQ(port.Read(), "$GPGGA,2\r$GPVTG,2\r");
}

}  // namespace
}  // namespace pf
