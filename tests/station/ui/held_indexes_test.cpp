// Commands that empty or shorten the lists leave the held station indexes
// naming a used slot or -1 (found by the random-key driver).
#include <gtest/gtest.h>

#include "tests/station/stations/lists_fixture.h"

namespace {

using HeldIndexes = ListsTest;

TEST_F(HeldIndexes, EnterOnAListWithNothingSelectedHoldsNoLatestSlot) {
  FillLatest(3);
  Key("L");
  st.tables.LatestIndex = 2;
  Key("\r");  // the marker is on no entry
  EXPECT_EQ(st.tables.LatestIndex, -1);
}

TEST_F(HeldIndexes, DeletingTheHookedStationMovesTheSlotBeingProcessed) {
  struct Case {
    int hooked, current, expected;
  } cases[] = {{2, 4, 3}, {2, 2, -1}, {3, 1, 1}, {4, 4, -1}};
  for (const Case& c : cases) {
    FillPosits(4);
    st.tables.HookedIndex = c.hooked;
    st.tables.CurrentIndex = c.current;
    Key("D");
    EXPECT_EQ(st.tables.StationCount, 3);
    EXPECT_EQ(st.tables.CurrentIndex, c.expected) << "hooked " << c.hooked << " current " << c.current;
  }
}

TEST_F(HeldIndexes, ZappingTheListsDropsEveryHeldSlot) {
  FillLatest(5);
  FillPosits(5);
  st.tables.CurrentIndex = 4;
  st.tables.LatestIndex = 5;
  st.core.deferred.target = 3;
  st.core.deferred.stamp = 100;
  Keys("FZ");
  EXPECT_EQ(st.tables.StationCount, 0);
  EXPECT_EQ(st.tables.CurrentIndex, -1);
  EXPECT_EQ(st.tables.LatestIndex, -1);
  EXPECT_EQ(st.core.deferred.target, -1);
  EXPECT_EQ(st.core.deferred.stamp, 0);
}

}  // namespace
