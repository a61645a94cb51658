// Holding an arrow key on the map: every key moves the cursor, and the
// readout box waits until the keys stop coming faster than every 0.15 s.
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "tests/station/stations/lists_fixture.h"

namespace {

class ArrowKeysTest : public ListsTest {
 protected:
  void SetUp() override {
    st.ui.screenName = "MAP";
    st.maps.centre = {39, 77};
    st.maps.cursor = st.maps.centre;
    st.maps.range = 64;
    st.core.lastCommandTime = st.pf.clock.Timer() - 10;
  }
  double OneStep() {  // degrees of latitude one Up key moves the cursor
    const double before = st.maps.cursor.lat;
    MapKeyUp(st);
    const double step = st.maps.cursor.lat - before;
    st.maps.cursor = st.maps.centre;
    return step;
  }
};

TEST_F(ArrowKeysTest, FastKeysSkipTheReadoutUntilTheyStop) {
  const double step = OneStep();
  if (step == 0) GTEST_SKIP() << "needs the map cursor keys";
  Keys("{Up}");  // the first press shows the readout at once
  EXPECT_EQ(text::Left(Row(2), 5), " Lat ");
  for (int r = 1; r <= 3; ++r) st.pf.screen.PrintAt(r, 1, std::string(16, '.'));
  std::string script;
  for (int i = 1; i < 20; ++i) script += "{Wait 0.05}{Up}";
  Keys(script);
  EXPECT_NEAR(st.maps.cursor.lat - st.maps.centre.lat, 20 * step, 1e-9);
  EXPECT_EQ(text::Left(Row(2), 4), "....") << "no readout while the key is held";
  tp.clock.Advance(0.2);
  DispatchKey(st);  // a pass without a key
  EXPECT_EQ(text::Left(Row(2), 5), " Lat ") << "the readout catches up once the keys stop";
  EXPECT_FALSE(st.ui.readoutPending);
}

TEST_F(ArrowKeysTest, NoKeyIsLostWhenTheTypeAheadFills) {
  const double step = OneStep();
  if (step == 0) GTEST_SKIP() << "needs the map cursor keys";
  for (int i = 0; i < 300; ++i) tp.keys.Push(pf::ExtendedKey(pf::scan::Down));
  while (tp.keys.KeyWaiting()) DispatchKey(st);
  EXPECT_NEAR(st.maps.centre.lat - st.maps.cursor.lat, 300 * step, 1e-9);
}

// Up and Down right after another key scroll the on-screen help; no cursor
// readout is owed, so none wipes the help once the keys stop.
TEST_F(ArrowKeysTest, FastHelpScrollLeavesTheHelpStanding) {
  if (OneStep() == 0) GTEST_SKIP() << "needs the map cursor keys";
  Keys("{F1}O{Down}");
  ASSERT_EQ(st.ui.onScreenHelp, 4);
  tp.clock.Advance(0.2);
  DispatchKey(st);
  EXPECT_EQ(text::Left(Row(1), 16), " A ALL BCNS/DX  ");
  EXPECT_FALSE(st.ui.readoutPending);
}

}  // namespace
