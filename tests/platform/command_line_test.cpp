// The command line vemo and tessel share: both value forms, the shared
// options, and the refusals with their messages.
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "tests/support/test_platform.h"

namespace {

struct Parsed {
  pf::CommonOptions o;
  std::vector<std::string> others;  // options left to the program
  int status = 0;                   // -1 when one was refused
  std::string messages;
};

Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "prog");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  Parsed p;
  pf::CommandLine line("prog", static_cast<int>(argv.size()), argv.data());
  testing::internal::CaptureStderr();
  while (line.Next()) {
    int taken = line.Common(p.o);
    if (taken < 0) {
      p.status = -1;
      break;
    }
    if (taken == 0) p.others.push_back(line.Name() + (line.HasValue() ? "|" + line.InlineValue() : ""));
  }
  p.messages = testing::internal::GetCapturedStderr();
  pf::FinishCommonOptions(p.o);
  return p;
}

TEST(SharedCommandLine, SharedOptionsInBothForms) {
  TestPlatform tp;
  std::ofstream(tp.dir + "/k.txt", std::ios::binary) << "B\r\nC\n";
  Parsed p = Parse({"--home", "/st", "--keys={Enter}", "--keys-file", tp.dir + "/k.txt", "--com2=tcp:h:1",
                    "--com4", "/dev/ttyS0", "--snapshot", "a.png", "--screen-text=a.txt",
                    "--virtual-clock=10:00", "--dump", "/B", "--com5"});
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.o.platform.home, "/st");
  EXPECT_EQ(p.o.platform.keyScript, "{Enter}BC");   // a key file's line ends only separate lines
  EXPECT_TRUE(p.o.haveKeys);
  EXPECT_TRUE(p.o.platform.keysFromScript);
  EXPECT_EQ(p.o.platform.comOverrides.at(2), "tcp:h:1");
  EXPECT_EQ(p.o.platform.comOverrides.at(4), "/dev/ttyS0");
  EXPECT_EQ(p.o.snapshot, "a.png");
  EXPECT_EQ(p.o.screenText, "a.txt");
  EXPECT_FALSE(p.o.platform.headless);
  // What is not shared is left to the program, a value typed with "=" kept with it.
  EXPECT_EQ(p.others, (std::vector<std::string>{"--virtual-clock|10:00", "--dump", "/B", "--com5"}));

  Parsed h = Parse({"--headless"});
  EXPECT_TRUE(h.o.platform.headless && h.o.platform.mute && h.o.platform.keysFromScript);
}

TEST(SharedCommandLine, RefusalsSayWhy) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--home"}, "prog: --home needs a value\n"},
      {{"--keys", "x", "--com1"}, "prog: --com1 needs a value\n"},
      {{"--keys-file", "/no/such/file"}, "prog: cannot read /no/such/file\n"},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.args);
    EXPECT_EQ(p.status, -1) << c.args[0];
    EXPECT_EQ(p.messages, c.message);
  }
}

}  // namespace
