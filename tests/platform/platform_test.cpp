// The platform bundle: idle waits on the virtual clock jump to the next key
// or port event, and the host builder puts a headless platform together.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/test_platform.h"

namespace {

// A port that will have data after a set time on the test's clock.
class TimedPort : public pf::SerialPort {
 public:
  explicit TimedPort(double after) : after_(after) {}
  bool Open(int) override { return true; }
  void Close() override {}
  bool IsOpen() const override { return true; }
  // Waiting stays at 0, so Idle can learn about coming data only from SecondsUntilData.
  int Waiting() override { return 0; }
  std::string Read(int) override { return ""; }
  void Write(const std::string&) override {}
  void SetDtr(bool) override {}
  void SetRts(bool) override {}
  bool Dsr() override { return true; }
  // The answer is counted from now and does not run down as the clock moves. That is enough here
  // because each case idles once.
  double SecondsUntilData() override { return after_; }
  double after_;
};

}  // namespace

TEST(Idle, VirtualClockJumpsToTheNextEvent) {
  struct Case {
    const char* name;
    const char* keys;
    double portAfter;  // < 0: no port data coming
    double maxSeconds;
    double expect;
  };
  // The step is the smallest of the longest wait, the time to the next key and the time to port
  // data, but at least 0.001. With a key in 30 seconds, data in 7.5 and a limit of 20, the clock
  // moves 7.5. The lower bound keeps a loop that idles again and again from standing still in
  // time.
  const Case cases[] = {
      {"nothing coming: the whole wait", "", -1, 20, 20},
      {"a key sooner", "{Wait 3}K", -1, 20, 3},
      {"port data sooner", "{Wait 30}K", 7.5, 20, 7.5},
      {"the wait is shorter", "{Wait 30}K", 25, 20, 20},
      {"a key waiting: a tiny step still", "K", -1, 20, 0.001},
      {"zero wait: a tiny step", "", -1, 0, 0.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPlatform tp({.keys = c.keys});
    // Without data to come no port is set at all, so those cases also cover Idle with an empty
    // port.
    if (c.portAfter >= 0) tp.ports.Set(2, std::make_unique<TimedPort>(c.portAfter));
    tp.pf().Idle(c.maxSeconds);
    EXPECT_NEAR(tp.clock.Elapsed(), c.expect, 1e-9);
  }
}

TEST(Idle, ScriptedSessionRunsWithoutRealTime) {
  TestPlatform tp({.startSeconds = 86000, .keys = "{Wait 300}A{Wait 600}B"});
  std::string got;
  int idles = 0;
  // The limit on idles makes a script that does not finish fail the checks below instead of
  // hanging the test.
  while (!tp.keys.Exhausted() && idles < 100) {
    std::string k = tp.keys.ReadKey();
    if (k.empty()) {
      // Five steps of 60 reach A at 300 seconds and ten more reach B at 900. Starting from 86000,
      // midnight falls 400 seconds in, during the second wait.
      tp.pf().Idle(60);
      ++idles;
    } else {
      got += k;
    }
  }
  EXPECT_EQ(got, "AB");
  EXPECT_NEAR(tp.clock.Elapsed(), 900, 1e-6);
  EXPECT_EQ(idles, 15);  // 60 s steps; the last lands on the key
  EXPECT_EQ(tp.clock.DateText(), "12-21-2026");  // passed midnight on the way
}

TEST(PlatformHost, BuildsAHeadlessVirtualPlatform) {
  TestPlatform dirs;  // only for its temporary station directory
  {
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before Make reads the directory. It holds only a comment line, and Com(1) is expected to be
    // null below.
    std::ofstream(dirs.dir + "/ports.cfg") << "# nothing here\n";
  }
  pf::PlatformOptions o;
  o.home = dirs.dir;
  o.headless = true;
  o.virtualClock = true;
  o.startSeconds = 3600;
  o.keyScript = "Q";
  std::string error;
  auto host = pf::PlatformHost::Make(o, error);
  ASSERT_NE(host, nullptr) << error;
  // The reference comes from the host, so the host must outlive its use.
  pf::Platform& pf = host->pf();
  EXPECT_TRUE(pf.clock.IsVirtual());
  EXPECT_FLOAT_EQ(pf.clock.Timer(), 3600);
  EXPECT_EQ(pf.window, nullptr);
  EXPECT_EQ(pf.keys.ReadKey(), "Q");
  // The local variable pf hides the namespace of the same name, but a name before :: is looked up
  // among namespaces and types only, so pf::RecordingSpeaker still compiles.
  EXPECT_NE(dynamic_cast<pf::RecordingSpeaker*>(&pf.speaker), nullptr);
  EXPECT_EQ(pf.ports.Com(1), nullptr);
  EXPECT_EQ(pf.files.Home(), dirs.dir);
  // Q has been read and no port is set, so nothing cuts the wait short: 3600 + 5 = 3605.
  pf.Idle(5);
  EXPECT_FLOAT_EQ(pf.clock.Timer(), 3605);
}

// A station left running headless beeps for days: the recording keeps
// only the latest tones, not all of them.
TEST(RecordingSpeaker, KeepsTheLatestTonesOnly) {
  pf::RecordingSpeaker speaker;
  for (int i = 1; i <= 200000; ++i) speaker.Tone(i, 1);
  EXPECT_LE(speaker.tones.size(), pf::RecordingSpeaker::kMostTones);
  EXPECT_GE(speaker.tones.size(), pf::RecordingSpeaker::kMostTones / 2);
  EXPECT_EQ(speaker.tones.back().hz, 200000);
}

TEST(PlatformHost, RefusesWhatItCannotBuild) {
  TestPlatform dirs;
  struct Case {
    const char* name;
    std::string home;
    std::string keys;
    const char* errorHas;
  };
  // The bad script comes with a directory that exists, so only the script can cause the refusal.
  const Case cases[] = {
      {"no station directory", dirs.dir + "/missing", "", "does not exist"},
      {"bad key script", dirs.dir, "{Nope}", "Nope"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pf::PlatformOptions o;
    o.home = c.home;
    o.headless = true;
    o.virtualClock = true;
    o.keyScript = c.keys;
    std::string error;
    EXPECT_EQ(pf::PlatformHost::Make(o, error), nullptr);
    EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
  }
}
