// The whole station with received traffic and typed keys: list screens fill
// and update live, and the Find command goes from the map to a list entry.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/support/station_rig.h"

namespace {

// Scripted keys drive a whole station while main-loop passes run until an expected screen or text
// turns up, so time limits count the rig's clock rather than real time. The order of waits
// matters: RunUntil returns at once when its condition already holds, so waiting for LSL first is
// what shows that a later MAP was reached by way of the list.
const char* kTraffic =
    "1 KC8MX>APRS,N8LAN*,WIDE1*:!3945.96N/08314.98W& Home\n"
    "2 N8OZK>APRS,WIDE2-1:!3939.20N/08314.69W- Net Tuesdays\n"
    "3 W8SDO>APRS:>Monitoring 146.52\n";

TEST(StationKeys, LatestListFillsAndUpdatesWhileShown) {
  Rig rig(TemplateDir());
  // The extra line is numbered 20, well after the list is opened at about 5, so it has to arrive
  // while the list is on show.
  rig.Sim(1, std::string(kTraffic) + "20 K8NEW>APRS:>late arrival\n");
  rig.StartUp();
  rig.tp.Keys("{Wait 5}L");
  ASSERT_TRUE(rig.RunUntil([&] { return rig.st.ui.screenName == "LSL"; }, 10));
  EXPECT_TRUE(rig.ScreenHas(" LATEST BCNS time of latest receipt "));
  EXPECT_TRUE(rig.ScreenHas("KC8MX"));
  EXPECT_TRUE(rig.ScreenHas("W8SDO     "));
  // Shows that the late station is absent at first; otherwise the wait below could succeed without
  // any live update.
  EXPECT_FALSE(rig.ScreenHas("K8NEW"));
  ASSERT_TRUE(rig.RunUntil([&] { return rig.ScreenHas("late arrival"); }, 30))
      << "a new LATEST text is echoed onto the list shown";
}

TEST(StationKeys, FindOnTheLatestListOpensTheEntryMenu) {
  Rig rig(TemplateDir());
  rig.Sim(1, kTraffic);
  rig.StartUp();
  rig.tp.Keys("{Wait 5}LOFn8o{Enter}H");  // find N8O..., then H on its menu
  ASSERT_TRUE(rig.RunUntil([&] { return rig.st.ui.screenName == "LSL"; }, 20));
  ASSERT_TRUE(rig.RunUntil([&] { return rig.st.ui.screenName == "MAP"; }, 20));
  EXPECT_EQ(text::Left(rig.st.tables.LatestList[rig.st.tables.LatestIndex], 5), "N8OZK");
  // 3939.20N in the capture means 39 degrees 39.20 minutes, or 39.6533 degrees.
  EXPECT_NEAR(rig.st.maps.cursor.lat, 39 + 39.20 / 60, 1e-3) << "the map is homed on it";
}

}  // namespace

namespace {

TEST(StationKeys, GoHooksTheOwnStationAndCentresOnIt) {
  Rig rig(TemplateDir());
  rig.StartUp();
  // Moves the map away first, so that the centre checked below has to come from the G key.
  rig.st.maps.centre = {41, 80};
  rig.tp.Keys("L{Wait 1}G");
  ASSERT_TRUE(rig.RunUntil([&] { return rig.st.ui.screenName == "LSL"; }, 5));
  ASSERT_TRUE(rig.RunUntil([&] { return rig.st.ui.screenName == "MAP"; }, 5));
  const PosFix own = ParsePosition(rig.st.tables.PosList[0]);
  EXPECT_NEAR(rig.st.maps.centre.lat, own.lat, 1e-6);
  EXPECT_EQ(rig.st.tables.HookedIndex, 0);
  EXPECT_LE(rig.st.maps.range, 32) << "coming from a list limits the range";
  EXPECT_TRUE(rig.ScreenHas(" Hooked "));
}

}  // namespace

namespace {

TEST(StationKeys, SpaceAfterAListShowsTheMapKeptOnTheSecondPage) {
  Rig rig(TemplateDir());
  rig.StartUp();
  ASSERT_EQ(rig.st.core.secondPage, 1);
  rig.tp.Keys("L{Wait 1} ");
  ASSERT_TRUE(rig.RunUntil([&] { return rig.st.ui.screenName == "LSL"; }, 5));
  ASSERT_TRUE(rig.RunUntil([&] { return rig.st.ui.screenName == "MAP"; }, 5));
  EXPECT_EQ(rig.tp.screen.VisiblePage(), 1);
  bool scaleBar = false;
  // Reads the page on show, whereas ScreenHas reads the drawing page, and the two can differ.
  for (int r = 1; r <= 25; ++r)
    scaleBar = scaleBar || text::Find(rig.tp.screen.VisibleRowText(r), "Statute Mi") > 0;
  EXPECT_TRUE(scaleBar) << "the map drawn before the list is shown again";
}

}  // namespace

namespace {

TEST(StationKeys, PingSendsATestPacketOnTheNormalPath) {
  Rig rig(TemplateDir());
  FakePort& tnc = rig.Fake(1);
  rig.StartUp();
  // Drops what start-up wrote, so the search below sees only what came after it.
  tnc.sent.clear();
  rig.tp.Keys("OP");
  rig.RunFor(10);
  EXPECT_NE(tnc.sent.find("Ping! (test pkt" + rig.st.config.unprotoPath + ")"), std::string::npos)
      << tnc.sent;
}

}  // namespace
