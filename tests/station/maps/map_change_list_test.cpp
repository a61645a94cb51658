// MAP C changes the map list but leaves the picture: the note says HOME
// draws the new list's default view, and HOME does.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/support/station_rig.h"

TEST(MapChangeList, NoteStaysAndHomeGoesToTheNewDefault) {
  Rig rig(TemplateDir());
  rig.Write("MAPLIST.EUR", {" 50.1 ,Default LAT", "-8.7 ,Default LON", " 256 ,Default range", " 0 ,* BEGIN *",
                            "WORLD.MAP,0,0,8192"});
  rig.StartUp();
  const LatLon before = rig.st.maps.centre;
  rig.tp.Keys("{Wait 2}MC{Wait 1}EUR{Enter}");
  ASSERT_TRUE(rig.RunUntil([&] { return rig.st.maps.mapList.fileName == "MAPLIST.EUR"; }, 10));
  rig.RunFor(2);
  EXPECT_TRUE(rig.ScreenHas("Hit HOME to redraw map at new MAPLIST default"));
  EXPECT_DOUBLE_EQ(rig.st.maps.centre.lat, before.lat);
  rig.tp.Keys("{Home}");
  ASSERT_TRUE(rig.RunUntil([&] { return rig.st.maps.centre.lat > 50; }, 10));
  EXPECT_NEAR(rig.st.maps.centre.lat, 50.1, 1e-6);
  EXPECT_NEAR(rig.st.maps.centre.lon, -8.7, 1e-6);
}
