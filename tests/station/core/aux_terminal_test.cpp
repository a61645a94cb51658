// The COMM terminal to an auxiliary device ends when a scripted run's keys
// are used up, as every other prompt does, instead of waiting for ever.
#include <gtest/gtest.h>

#include "tests/support/station_rig.h"

namespace {

TEST(AuxTerminal, EndsWhenTheScriptedKeysRunOut) {
  Rig rig(TemplateDir());
  rig.Fake(1);
  FakePort& aux = rig.Fake(2);
  rig.StartUp();
  rig.st.config.wxFlag = -1;
  rig.st.core.auxCom = 2;
  rig.st.core.auxOpen = true;
  aux.open = true;
  const double start = rig.tp.clock.Elapsed();
  rig.st.core.stopAtElapsed = rig.st.core.runElapsed + 3600;  // a bound in case it never ends
  rig.tp.Keys("OCWab");
  rig.RunUntil([&] { return rig.tp.keys.Exhausted(); }, 60);
  MainLoopPass(rig.st);
  EXPECT_EQ(aux.sent, "ab") << "the typed keys went to the device";
  EXPECT_LT(rig.tp.clock.Elapsed() - start, 120) << "the terminal waited for keys that never come";
}

}  // namespace
