// The diagnostic switch of the weather alarm screen: a wind threshold of 888
// turns error trapping off, so that a program fault keeps the lists and then
// reaches the runtime (named and aborted) instead of the fatal dump screen.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/text.h"
#include "tests/support/station_rig.h"

namespace {

void TypeKeys(Rig& rig, const std::string& keys) {
  rig.tp.Keys(keys);
  for (int i = 0; i < 500 && rig.tp.keys.SecondsUntilKey() >= 0; ++i)
    if (!MainLoopPass(rig.st)) break;
}

TEST(DiagnosticSwitch, Wind888TurnsErrorTrappingOffAndOn) {
  Rig rig(TemplateDir());
  rig.Sim(1, "1 N0ABC>APRS:!4000.00N/08300.00W-heard\n");
  rig.StartUp();
  ASSERT_TRUE(rig.RunUntil([&] { return rig.st.tables.StationCount >= 1; }, 30));
  const float wind = rig.st.config.windAlarm;
  TypeKeys(rig, "WAW888{Enter}");
  EXPECT_TRUE(rig.st.core.errorTrapOff);
  EXPECT_FLOAT_EQ(rig.st.config.windAlarm, wind) << "888 is not taken as a threshold";
  EXPECT_TRUE(rig.ScreenHas("Error trapping OFF"));

  rig.tp.keys.onPoll = [&] {
    rig.tp.keys.onPoll = nullptr;
    throw std::runtime_error("a fault");
  };
  EXPECT_THROW(rig.RunFor(5), std::runtime_error);
  EXPECT_FALSE(rig.st.core.ended) << "no dump screen waiting for Enter";
  const auto saved = rig.tp.files.List("BAKS\\CR*.BK");
  ASSERT_EQ(saved.size(), 1u);
  std::vector<std::string> lines;
  ASSERT_TRUE(rig.tp.files.ReadLines("BAKS\\" + saved[0], lines));
  bool heard = false;
  for (const std::string& l : lines) heard = heard || l.find("N0ABC") != std::string::npos;
  EXPECT_TRUE(heard);

  // 888 once more: trapped again, the fault ends in the dump as usual.
  TypeKeys(rig, "WAW888{Enter}");
  EXPECT_FALSE(rig.st.core.errorTrapOff);
  rig.tp.keys.onPoll = [&] {
    rig.tp.keys.onPoll = nullptr;
    throw std::runtime_error("a fault");
  };
  rig.RunFor(5);
  EXPECT_TRUE(rig.st.core.ended);
  EXPECT_EQ(rig.st.core.exitStatus, 1);
}

}  // namespace
