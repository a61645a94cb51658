// A termination signal (its flag raised) quits the station the normal way:
// the backup is written, nothing is lost.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/support/station_rig.h"

namespace {

// The flag is raised between passes, or inside one (while it idles or reads keys).
TEST(StopSignal, QuitsTheNormalWayAndWritesTheBackup) {
  for (bool insidePass : {false, true}) {
    Rig rig(TemplateDir());
    rig.Sim(1, "1 N0ABC>APRS:!4000.00N/08300.00W-heard\n");
    volatile std::sig_atomic_t flag = 0;
    rig.tp.view.stopSignal = &flag;
    rig.StartUp();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.st.tables.StationCount >= 1; }, 30));
    EXPECT_FALSE(rig.tp.files.Exists("BAKS\\BACKUP.BK"));
    const double at = rig.tp.clock.Elapsed() + 10;
    if (insidePass) {
      rig.tp.keys.onPoll = [&] {
        if (rig.tp.clock.Elapsed() > at) flag = 1;
      };
    } else {
      rig.RunFor(10);
      flag = 1;
    }
    rig.RunFor(60);
    EXPECT_TRUE(rig.st.core.ended) << "inside a pass: " << insidePass;
    std::vector<std::string> lines;
    ASSERT_TRUE(rig.tp.files.ReadLines("BAKS\\BACKUP.BK", lines)) << "inside a pass: " << insidePass;
    bool heard = false;
    for (const std::string& l : lines) heard = heard || l.find("N0ABC") != std::string::npos;
    EXPECT_TRUE(heard) << "the heard station is in the backup";
  }
}

}  // namespace
