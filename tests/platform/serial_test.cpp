// The port-settings file, command-line overrides and the settings texts that
// make a port.
#include "platform/serial.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/tnc_sim.h"
#include "platform/clock.h"

namespace pf {
namespace {

class PortsCfgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vemo_ports_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    home_ = pattern;
    // Has to come before the write below, as ofstream does not create missing directories and
    // would fail without a word.
    std::filesystem::create_directories(home_ + "/SYSTEM");
    Write("SYSTEM/DEMO.CAP", "0 W1AW>APRS:!4140.00N/07230.00W-\n");
  }
  void TearDown() override { std::filesystem::remove_all(home_); }
  // Replaces a file that already exists. The name is relative to home_ and may include a
  // subdirectory.
  void Write(const std::string& name, const std::string& text) { std::ofstream(home_ + "/" + name) << text; }

  std::string home_;
  VirtualClock clock_;
};

TEST_F(PortsCfgTest, ReadsPortsCommentsAndOverrides) {
  // The lines mix upper and lower case names, leading and trailing blanks, a carriage return
  // before the newline, an empty line and comments both alone and after a setting.
  Write("PORTS.CFG",
        "# TNC and GPS ports\n"
        "\n"
        "com1 = sim:system\\demo.cap@fast\n"
        "  COM2=sim:\n"
        "Com3 = sim:@echo=RELAY   \r\n"
        "COM4 = sim:SYSTEM/DEMO.CAP@fast   # the demo, quickly\n");
  PortBank bank;
  // The map holds the command-line settings by port number; number 3 also appears in the file, to
  // show which one counts.
  std::string error = bank.Configure(home_ + "/PORTS.CFG", home_, {{3, "sim:SYSTEM/DEMO.CAP"}}, clock_);
  EXPECT_EQ(error, "");
  ASSERT_NE(bank.Com(1), nullptr);
  ASSERT_NE(bank.Com(2), nullptr);
  ASSERT_NE(bank.Com(3), nullptr);
  ASSERT_NE(bank.Com(4), nullptr);
  // Ports run from 1 to 4, and asking outside that range gives null instead of failing.
  EXPECT_EQ(bank.Com(0), nullptr);
  EXPECT_EQ(bank.Com(5), nullptr);
  // The setting is kept as written, with its case and backslash; only the file lookup is lenient.
  EXPECT_EQ(bank.Setting(1), "sim:system\\demo.cap@fast");
  EXPECT_EQ(bank.Setting(3), "sim:SYSTEM/DEMO.CAP");  // the command line wins
  // The comment and the blanks before it are cut off the setting.
  EXPECT_EQ(bank.Setting(4), "sim:SYSTEM/DEMO.CAP@fast");
  EXPECT_EQ(bank.Com(1)->Name(), "COM1");
  // The capture was found in spite of the case and the backslash.
  bank.Com(1)->Open(9600);
  // The leading "0 " of the capture line is not part of the data, and the newline arrives as a
  // carriage return.
  EXPECT_EQ(bank.Com(1)->Read(), "W1AW>APRS:!4140.00N/07230.00W-\r");
}

TEST_F(PortsCfgTest, ReportsBadLinesByNumberAndKeepsTheGoodOnes) {
  Write("PORTS.CFG",
        "COM1 = sim:SYSTEM/DEMO.CAP\n"
        "COM5 = sim:\n"
        "COM2 = carrier pigeon\n"
        "just words\n"
        "COM3 = sim:MISSING.CAP\n"
        "COM4 = none\n");
  PortBank bank;
  std::string error = bank.Configure(home_ + "/PORTS.CFG", home_, {}, clock_);
  EXPECT_NE(bank.Com(1), nullptr);
  EXPECT_EQ(bank.Com(2), nullptr);
  EXPECT_EQ(bank.Com(3), nullptr);
  // "none" is a valid setting that leaves the port empty, so a null here does not by itself mean
  // an error.
  EXPECT_EQ(bank.Com(4), nullptr);
  EXPECT_NE(error.find("PORTS.CFG line 2"), std::string::npos) << error;
  EXPECT_NE(error.find("COM2: unknown port setting \"carrier pigeon\""), std::string::npos) << error;
  EXPECT_NE(error.find("PORTS.CFG line 4"), std::string::npos) << error;
  EXPECT_NE(error.find("MISSING.CAP"), std::string::npos) << error;
}

TEST_F(PortsCfgTest, MissingFileIsFineAndOverridesStillApply) {
  PortBank bank;
  EXPECT_EQ(bank.Configure(home_ + "/NOPE.CFG", home_, {{2, "sim:"}}, clock_), "");
  EXPECT_EQ(bank.Com(1), nullptr);
  EXPECT_NE(bank.Com(2), nullptr);
  // The missing file is still forgiven; the error comes from override number 7, which is out of
  // range.
  EXPECT_NE(bank.Configure(home_ + "/NOPE.CFG", home_, {{7, "sim:"}}, clock_), "");
}

TEST_F(PortsCfgTest, SetGivesThePortItsName) {
  PortBank bank;
  // The bank takes ownership and names the port after its number, so a port made elsewhere needs
  // no SetName.
  bank.Set(2, std::make_unique<SimTncPort>(clock_, std::vector<CaptureLine>{}, SimTncOptions{}));
  ASSERT_NE(bank.Com(2), nullptr);
  EXPECT_EQ(bank.Com(2)->Name(), "COM2");
  // Setting null empties the place again.
  bank.Set(2, nullptr);
  EXPECT_EQ(bank.Com(2), nullptr);
}

TEST(MakePortTest, RefusesTextsItDoesNotUnderstand) {
  VirtualClock clock;
  // Covers a missing host, port or prefix, a port above 65535, trailing letters after the number
  // and an unknown option. After "kiss:" the rest must itself be a valid device or tcp setting, so
  // the simulator and a second "kiss:" are refused.
  const char* bad[] = {"", "ttyUSB0", "tcp:", "tcp:localhost", "tcp:localhost:", "tcp::8001",
                       "tcp:localhost:99999", "tcp:localhost:80x", "sim:@warp",
                       "kiss:", "kiss:sim:", "kiss:kiss:/dev/ttyS0", "kiss:tcp:nowhere"};
  for (const char* text : bad) {
    // Declared inside the loop so that a message left from the text before cannot satisfy the
    // check below.
    std::string error;
    EXPECT_EQ(MakePort(text, "/tmp", clock, error), nullptr) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  std::string error;
  // Prefixes are accepted in either case, and blanks around the text or after "kiss:" are ignored.
  // The ports are made but not opened, so neither the device nor the server has to exist.
  EXPECT_NE(MakePort("SIM:", "/tmp", clock, error), nullptr) << error;
  EXPECT_NE(MakePort("  sim:@fast  ", "/tmp", clock, error), nullptr) << error;
  EXPECT_NE(MakePort("KISS:tcp:127.0.0.1:8001", "/tmp", clock, error), nullptr) << error;
  EXPECT_NE(MakePort("kiss: /dev/ttyUSB0", "/tmp", clock, error), nullptr) << error;
}

}  // namespace
}  // namespace pf
