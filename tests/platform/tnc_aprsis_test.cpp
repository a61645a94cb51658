// The APRS-IS port against the test server: the settings, the login line and
// filter as the server receives them, server lines as monitor lines, remarks
// kept apart, the gate for the station's own lines, reconnecting, and a
// whole station decoding what the server sends.
#include "platform/tnc_aprsis.h"

#include <gtest/gtest.h>

#include <chrono>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "platform/clock.h"
#include "platform/serial.h"
#include "platform/serial_host.h"
#include "tests/support/aprsis_server.h"
#include "tests/support/station_rig.h"

namespace pf {
namespace {

TEST(AprsIsSpecTest, ReadsTheSettingsAndNeverEchoesThePasscode) {
  struct Case {
    const char* text;
    bool ok;
    const char* pass;
    bool tx;
    bool filterGiven;
    const char* filter;
  };
  const Case cases[] = {
      {"rotate.example:14580", true, "", false, false, ""},
      {"[::1]:14580@pass=12345", true, "12345", false, false, ""},
      {"h:14580@pass=23456, tx", true, "23456", true, false, ""},
      {"h:14580@filter=r/40/-83/50 b/W8*,pass=-1", true, "", false, true, "r/40/-83/50 b/W8*"},
      {"h:14580@filter=NONE", true, "", false, true, ""},
      {"h:14580@tx", false, "", false, false, ""},            // tx without a passcode
      {"h:14580@pass=98765x", false, "", false, false, ""},   // no number
      {"h:14580@pass=40000", false, "", false, false, ""},    // above 15 bits
      {"h:14580@pas=13579", false, "", false, false, ""},     // mistyped key
      {"h:14580@filter=a\x01" "b", false, "", false, false, ""},
      {"h:0", false, "", false, false, ""},
      {":14580", false, "", false, false, ""},
      {"h", false, "", false, false, ""},
  };
  for (const Case& c : cases) {
    AprsIsOptions o;
    std::string error;
    EXPECT_EQ(ParseAprsIsSpec(c.text, o, error), c.ok) << c.text << ": " << error;
    for (const char* secret : {"98765", "40000", "13579"}) EXPECT_EQ(error.find(secret), std::string::npos) << error;
    if (!c.ok) continue;
    EXPECT_EQ(o.passcode, c.pass) << c.text;
    EXPECT_EQ(o.transmit, c.tx) << c.text;
    EXPECT_EQ(o.filterGiven, c.filterGiven) << c.text;
    EXPECT_EQ(o.filter, c.filter) << c.text;
  }
  // Nor does a damaged settings file show it.
  VirtualClock clock;
  PortBank bank;
  std::string file = ::testing::TempDir() + "/aprsis_ports." + std::to_string(::getpid()) + ".cfg";
  FILE* f = std::fopen(file.c_str(), "w");
  std::fputs("CMO1 = aprsis:h:14580@pass=11111\nCOM2 = aprsi:h:14580@pass=22222,tx\n"
             "COM3 = aprsis:h:14580@tx,pass=33333x\n", f);
  std::fclose(f);
  std::string errors = bank.Configure(file, "/", {}, clock);
  EXPECT_NE(errors, "");
  for (const char* secret : {"11111", "22222", "33333"}) EXPECT_EQ(errors.find(secret), std::string::npos) << errors;
  EXPECT_EQ(AprsIsLogin("W8XYZ-1", "", ""), "user W8XYZ-1 pass -1 vers vemo 7.2a");
  EXPECT_EQ(AprsIsLogin("W8XYZ", "123", "r/1/2/3"), "user W8XYZ pass 123 vers vemo 7.2a filter r/1/2/3");
}

TEST(AprsIsSpecTest, RangeFilterFromTheOwnPosition) {
  const std::pair<const char*, const char*> cases[] = {
      {"!4000.00N/08300.00W-hello", "r/40.00/-83.00/100"},
      {"=3345.50S\\15112.30E#", "r/-33.76/151.21/100"},
      {"@121200z5130.00N/00007.80W_", "r/51.50/-0.13/100"},
      {">status text", ""},
      {"!4000.00N/08300.00W", "r/40.00/-83.00/100"},
      {"!40AA.00N/08300.00W-", ""},
      {"!9500.00N/08300.00W-", ""},
      {"!4000.00X/08300.00W-", ""},
      {"", ""},
  };
  for (const auto& [info, filter] : cases) EXPECT_EQ(AprsIsRangeFilter(info), filter) << info;
}

// Calls the port and waits on its descriptor until `done` holds, for at
// most `seconds` of real time: the test server answers from its own thread.
// Data the port leaves unread keeps its descriptor readable, so a round that
// did not wait also yields a millisecond to the server.
bool Until(SerialPort& port, const std::function<bool()>& done, double seconds = 5) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    port.Waiting();
    if (done()) return true;
    pollfd p{port.WaitFd(), POLLIN, 0};
    if (::poll(&p, 1, 10) != 0) ::usleep(1000);
  }
  port.Waiting();
  return done();
}

std::unique_ptr<AprsIsPort> Connect(VirtualClock& clock, const AprsIsTestServer& server, const std::string& opts) {
  std::string error;
  auto port = MakePort("aprsis:127.0.0.1:" + std::to_string(server.Port()) + opts, "/", clock, error);
  EXPECT_NE(port, nullptr) << error;
  auto* is = dynamic_cast<AprsIsPort*>(port.get());
  EXPECT_NE(is, nullptr);
  port.release();
  std::unique_ptr<AprsIsPort> out(is);
  out->SetName("COM1");
  out->Open(9600);
  return out;
}

TEST(AprsIsPortTest, ReceiveOnlyLogsInPassesLinesAndSendsNothing) {
  AprsIsTestServer server({"W8ABC-9>APRS,TCPIP*,qAC,T2TEST:!4000.00N/08300.00W>moving",
                           "# keep-alive remark",
                           std::string(600, 'x'),
                           "K8DEF>APRS,qAR,W8RLY:>status"});
  VirtualClock clock;
  auto port = Connect(clock, server, "");
  port->Write("\x03" "MYCALL W8XYZ-1\rCONV\r");
  ASSERT_TRUE(server.WaitFor([&] { return !server.Logins().empty(); }) ||
              Until(*port, [&] { return !server.Logins().empty(); }));
  // Neither a filter (the own position is not known yet) nor a passcode.
  EXPECT_EQ(server.Logins().at(0), "user W8XYZ-1 pass -1 vers vemo 7.2a");

  clock.Advance(TncCommandInterpreter::kSettleSeconds);
  std::string got;
  ASSERT_TRUE(Until(*port, [&] {
    got += port->Read();
    return got.find("K8DEF") != std::string::npos;
  })) << got;
  EXPECT_EQ(got.substr(got.find("W8ABC")),
            "W8ABC-9>APRS,TCPIP*,qAC,T2TEST:!4000.00N/08300.00W>moving\rK8DEF>APRS,qAR,W8RLY:>status\r");
  EXPECT_EQ(port->TakeRemark(), "keep-alive remark");
  EXPECT_EQ(port->TakeRemark(), "");

  // The own report gives the filter; the report itself stays here.
  port->Write("!4001.00N/08302.00W-home\r>on the air\r");
  ASSERT_TRUE(server.WaitFor([&] { return !server.Received().empty(); }));
  EXPECT_EQ(server.Received(), std::vector<std::string>{"#filter r/40.02/-83.03/100"});
  EXPECT_EQ(port->Withheld(), 2);
  EXPECT_EQ(port->Sent(), 0);
}

TEST(AprsIsPortTest, WithPasscodeAndTxSendsOwnLinesAndLogsInAgainAfterADrop) {
  AprsIsTestServer server({"W8ABC>APRS,TCPIP*:>played"});
  VirtualClock clock;
  auto port = Connect(clock, server, "@pass=24680,tx,filter=m/50");
  port->Write("\x03" "MYCALL W8XYZ\rUNPROTO APRS VIA WIDE1-1,WIDE2-1\rCONV\r");
  ASSERT_TRUE(Until(*port, [&] { return !server.Logins().empty(); }));
  EXPECT_EQ(server.Logins().at(0), "user W8XYZ pass 24680 vers vemo 7.2a filter m/50");
  clock.Advance(TncCommandInterpreter::kSettleSeconds);
  EXPECT_TRUE(Until(*port, [&] { return port->Read().find(">played") != std::string::npos; }));
  EXPECT_EQ(port->TakeRemark(), "logresp W8XYZ verified, server TEST");
  port->Write("!4001.00N/08302.00W-home\r");
  ASSERT_TRUE(server.WaitFor([&] { return !server.Received().empty(); }));
  // The given filter stays; the radio path is replaced.
  EXPECT_EQ(server.Received(), std::vector<std::string>{"W8XYZ>APRS,TCPIP*:!4001.00N/08302.00W-home"});

  server.Drop();
  ASSERT_TRUE(Until(*port, [&] { return !port->Problem().empty(); }));
  EXPECT_EQ(port->Problem(), "COM1 lost, retrying");
  port->Write(">while down\r");  // withheld: not logged in
  clock.Advance(kRetrySeconds);
  ASSERT_TRUE(Until(*port, [&] { return server.Logins().size() == 2; }));
  EXPECT_EQ(server.Logins().at(1), server.Logins().at(0));
  EXPECT_EQ(port->Withheld(), 1) << port->Sent();
  for (const std::string& r : server.Received()) EXPECT_EQ(r.find("while down"), std::string::npos);
}

TEST(AprsIsStationTest, ServerLinesBecomeStationsAndTheLoginAnswerShows) {
  AprsIsTestServer server({"W8ABC-9>APRS,TCPIP*,qAC,T2TEST:!4000.00N/08300.00W>moving along"});
  Rig rig(TemplateDir());
  std::string error;
  auto port = MakePort("aprsis:127.0.0.1:" + std::to_string(server.Port()), "/", rig.tp.clock, error);
  ASSERT_NE(port, nullptr) << error;
  rig.tp.ports.Set(1, std::move(port));
  rig.StartUp();
  bool found = false, remarkShown = false;
  for (int i = 0; i < 300 && !found; ++i) {
    rig.RunUntil([&] { return remarkShown = remarkShown || rig.Row(1).find("logresp N0VEM") != std::string::npos; }, 0.2);
    found = FindStation(rig.st, "W8ABC-9   ") >= 0 && remarkShown;
    if (!found) server.WaitFor([] { return false; }, 0.01);
  }
  ASSERT_TRUE(found) << (server.Logins().empty() ? "no login" : server.Logins()[0]) << "\n" << rig.Row(1) << "\n" << rig.Row(rig.st.core.textRows);
  ASSERT_FALSE(server.Logins().empty());
  EXPECT_EQ(server.Logins().at(0).compare(0, 5, "user "), 0);
  EXPECT_NE(server.Logins().at(0).find(" pass -1 "), std::string::npos);
  // The login answer showed on the status row, and nothing went to the server.
  EXPECT_TRUE(remarkShown);
  EXPECT_TRUE(server.Received().empty() ||
              server.Received() == std::vector<std::string>{server.Received().front()});
  for (const std::string& r : server.Received()) EXPECT_EQ(r.compare(0, 8, "#filter "), 0) << r;
}

}  // namespace
}  // namespace pf
