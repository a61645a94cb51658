// Two display pages: the map keeps page 1 while a list or help screen is
// shown on a freshly cleared page 0, and Space shows the map again.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/support/station_rig.h"

namespace {

TEST(ClearScreen, ClearedScreenLeavesTheMapPageAlone) {
  Rig rig(TemplateDir());
  rig.StartUp();
  ASSERT_EQ(rig.st.core.secondPage, 1);
  // The start-up on-screen help was printed on page 0 before the map.
  rig.tp.Keys("{Wait 2}{F1}H");
  ASSERT_TRUE(rig.RunUntil([&] { return rig.st.ui.screenName == "HELP"; }, 10));
  EXPECT_EQ(rig.tp.screen.VisiblePage(), 0);
  EXPECT_EQ(text::Left(rig.Row(1), 16), "   HELP vr " + text::Left(rig.st.core.version + "     ", 5))
      << "nothing left over from an earlier page 0";
  EXPECT_EQ(text::Trim(rig.Row(2)), "");
  EXPECT_EQ(text::Trim(text::Mid(rig.Row(16), 60, 20)), "") << "nothing after the last help item";

  rig.tp.Keys(" ");
  ASSERT_TRUE(rig.RunUntil([&] { return rig.st.ui.screenName == "MAP"; }, 5));
  EXPECT_EQ(rig.tp.screen.VisiblePage(), 1);
  EXPECT_EQ(text::Left(rig.tp.screen.VisibleRowText(1), 4), " Rng") << "the map page survived";
}

}  // namespace
