// A scripted run's stop (--run-for, --until-drained) leaves the screen and
// the tables exactly as they are at that moment: an open menu, prompt or
// setup question stays on screen, no default is taken, nothing more of the
// start-up runs and no backup is written. A stop signal during a prompt
// quits without answering it.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "platform/text.h"
#include "tests/support/station_rig.h"

namespace {

// Runs the station as the program does: start-up, then the main loop unless
// the start-up already stopped.
void RunLikeTheProgram(Rig& rig) {
  rig.StartUp();
  if (!rig.st.core.stopRequested && !rig.st.core.ended) MainLoop(rig.st);
}

TEST(RunStop, ShowsWhatIsOpenAtThatMoment) {
  struct Case {
    const char* name;
    bool newUser;      // no configuration: the setup questions come first
    const char* keys;
    double runFor;     // 0: --until-drained alone
    const char* shown;
  } cases[] = {
      {"menu after a wait", false, "{Wait 30}M{Wait 100}", 33, "MAPcmds:"},
      // Keys scripted from the very start are not lost to the start-up discard.
      {"menu at the start", false, "M", 5, "MAPcmds:"},
      {"prompt", false, "FS", 20, "Enter NONE or filename"},
      {"prompt, drained", false, "FS", 0, "Enter NONE or filename"},
      {"first setup question", true, "", 5, "Enter your radio CALLSIGN"},
      {"second setup question", true, "N0NEW{Enter}", 5, "Enter TNC COM port"},
      {"setup question, drained", true, "N0NEW{Enter}", 0, "Enter TNC COM port"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(TemplateDir());
    pf::SimTncPort& tnc = rig.Sim(1, "1 N0ABC>APRS:>hi\n", "fast");
    if (c.newUser) rig.tp.files.Remove("\\CFIG71.VEM");
    rig.tp.Keys(c.keys);
    const double start = rig.tp.clock.Elapsed();
    if (c.runFor > 0) rig.st.core.stopAtElapsed = c.runFor;
    else rig.st.core.stopWhenDrained = true;
    RunLikeTheProgram(rig);
    EXPECT_TRUE(rig.st.core.stopRequested);
    EXPECT_FALSE(rig.st.core.ended);
    if (c.runFor > 0) {
      EXPECT_NEAR(rig.tp.clock.Elapsed() - start, c.runFor, 1.01);
    }
    EXPECT_TRUE(rig.tp.ScreenShows(c.shown)) << rig.tp.ScreenText();
    EXPECT_TRUE(rig.tp.files.List("BAKS\\*.BK").empty()) << "a stop writes no backup";
    if (c.newUser) {
      EXPECT_FALSE(rig.tp.files.Exists("\\CFIG71.VEM")) << "no defaults taken and saved";
      EXPECT_TRUE(tnc.Commands().empty()) << "the start-up went on to the TNC";
    }
    // Looking again after the stop runs nothing more.
    EXPECT_TRUE(StopDue(rig.st));
  }
}

TEST(RunStop, SignalDuringAPromptQuitsWithoutAnsweringIt) {
  Rig rig(TemplateDir());
  rig.Sim(1);
  rig.StartUp();
  const auto before = rig.tp.files.List("BAKS\\*.*");
  rig.tp.Keys("FS");
  rig.tp.keys.onPoll = [&] {
    if (rig.tp.ScreenShows("Enter NONE or filename")) rig.tp.view.quitRequested = true;
  };
  rig.RunFor(60);
  EXPECT_TRUE(rig.st.core.ended);
  auto after = rig.tp.files.List("BAKS\\*.*");
  ASSERT_EQ(after.size(), before.size() + 1) << "only the quit's own backup is new: "
                                             << testing::PrintToString(after);
  EXPECT_TRUE(rig.tp.files.Exists("BAKS\\BACKUP.BK"));
}

}  // namespace

namespace {

// A quit that cannot ask (closed window, stop signal) when BAKS\BACKUP.BK
// cannot be written still keeps the lists: in the station directory, else in
// a spare folder; with no place at all it ends non-zero and says so.
TEST(RunStop, QuitThatCannotAskKeepsTheListsSomewhere) {
  struct Case {
    int failedWrites;
    const char* place;  // where the lists end up, "" = nowhere
    int status;
  } cases[] = {
      {1, "station", 0},
      {2, "spare", 0},
      {3, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failedWrites);
    Rig rig(TemplateDir());
    rig.Sim(1, "1 N0ABC>APRS:!4000.00N/08300.00W-heard\n");
    rig.tp.files.spareDirs = {rig.tp.Path("SPARE")};
    rig.tp.files.MakeDir("SPARE");
    rig.StartUp();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.st.tables.StationCount >= 1; }, 30));
    rig.tp.files.failWrites = c.failedWrites;
    rig.tp.view.quitRequested = true;
    rig.RunFor(5);
    EXPECT_TRUE(rig.st.core.ended);
    EXPECT_EQ(rig.st.core.exitStatus, c.status);
    const std::string station = rig.tp.Path("BACKUP.BK");
    const std::string spare = rig.tp.Path("SPARE") + "/vemo-BACKUP.BK";
    std::string want = c.place == std::string("station") ? station
                       : c.place == std::string("spare") ? spare
                                                         : "";
    for (const std::string& path : {station, spare}) {
      std::vector<std::string> lines;
      bool found = rig.tp.files.ReadLines(path, lines);
      EXPECT_EQ(found, path == want) << path;
      if (found) {
        bool heard = false;
        for (const std::string& l : lines) heard = heard || l.find("N0ABC") != std::string::npos;
        EXPECT_TRUE(heard) << path;
      }
    }
    if (!want.empty()) {
      EXPECT_NE(rig.st.core.exitNote.find(want), std::string::npos) << rig.st.core.exitNote;
    } else {
      EXPECT_NE(rig.st.core.exitNote.find("lost"), std::string::npos) << rig.st.core.exitNote;
    }
  }
}

// A fault the station cannot recover from saves the lists to a backup of
// their own (never over BACKUP.BK), then shows the fatal dump.
TEST(RunStop, FatalFaultSavesTheListsThenShowsTheDump) {
  struct Case {
    bool outOfMemory;
    const char* shown;
  } cases[] = {{true, "OUT OF MEMORY!"}, {false, "ES$"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Rig rig(TemplateDir());
    rig.Sim(1, "1 N0ABC>APRS:!4000.00N/08300.00W-heard\n");
    rig.StartUp();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.st.tables.StationCount >= 1; }, 30));
    rig.tp.keys.onPoll = [&] {
      rig.tp.keys.onPoll = nullptr;
      if (c.outOfMemory) throw std::bad_alloc();
      throw std::runtime_error("a fault");
    };
    rig.RunFor(5);
    EXPECT_TRUE(rig.st.core.ended);
    EXPECT_EQ(rig.st.core.exitStatus, 1);
    EXPECT_FALSE(rig.tp.files.Exists("BAKS\\BACKUP.BK"));
    const auto saved = rig.tp.files.List("BAKS\\CR*.BK");
    ASSERT_EQ(saved.size(), 1u);
    std::vector<std::string> lines;
    ASSERT_TRUE(rig.tp.files.ReadLines("BAKS\\" + saved[0], lines));
    bool heard = false;
    for (const std::string& l : lines) heard = heard || l.find("N0ABC") != std::string::npos;
    EXPECT_TRUE(heard);
    EXPECT_TRUE(rig.tp.ScreenShows("Lists saved to")) << rig.tp.ScreenText() << "\n--- visible:\n" << ScreenText(rig.st);
    EXPECT_TRUE(rig.tp.ScreenShows(c.shown));
    EXPECT_TRUE(rig.tp.ScreenShows(c.outOfMemory ? "ERR number  7 " : "ERR number  51 "));
  }
}

}  // namespace
