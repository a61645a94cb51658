// Stations heard while a list or help screen is up are kept for the map;
// none of them is drawn over the screen being read, on one display page or two.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "tests/support/station_rig.h"

namespace {

// Reports spread north and south of the demo station, so that some of them
// fall on every band of the screen.
std::string Spread() {
  std::string capture;
  for (int k = 0; k < 16; ++k) {
    char line[96];
    const double lat = 39.95 + 0.9 - 0.12 * k;
    std::snprintf(line, sizeof line, "%d K8T%c>APRS:!%02d%05.2fN/083%05.2fW>\n", 10 + k, 'A' + k,
                  static_cast<int>(lat), (lat - static_cast<int>(lat)) * 60, 2.0 + 3.5 * (k % 5));
    capture += line;
  }
  return capture;
}

std::vector<int> Pixels(const Rig& rig, int y1, int y2) {
  std::vector<int> out;
  for (int y = y1; y <= y2; ++y)
    for (int x = 0; x < 640; ++x) out.push_back(rig.tp.screen.Point(x, y));
  return out;
}

TEST(ListScreens, StationsHeardMeanwhileAreNotDrawnOverThem) {
  struct Case {
    const char* keys;
    const char* screen;
    bool secondPage;
  };
  const Case cases[] = {
      {"L", "LSL", true},   {"L", "LSL", false}, {"P", "POSITS", false},
      {"{F1}H", "HELP", true}, {"{F1}H", "HELP", false},
      {"{F1}Fstart{Enter}{Wait 1}Q", "OTHR", false},  // a README file read to its end
      {"Q{Wait 1}{Enter}", "OTHR", false},  // back from the quit screen
      {"{Alt-S}W{Wait 1}{Enter}", "OTHR", false},  // the digipeater text of SETUP
      {"{F1}S", "OTHR", false},  // the symbol chart
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + (c.secondPage ? " two pages" : " one page"));
    TestPlatformOptions o = TemplateDir();
    o.caps.secondPage = c.secondPage;
    Rig rig(o);
    rig.Sim(1, Spread());
    rig.StartUp();
    rig.tp.Keys(std::string("{Wait 2}") + c.keys);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.st.ui.screenName == c.screen && !rig.tp.keys.KeyWaiting() &&
                                          rig.tp.keys.SecondsUntilKey() <= 0; }, 8));
    const int h = rig.st.core.cellHeight;
    // Rows 2 to 5: the title band and headings (the help page's first lines).
    // Rows 2 to 5 (title band and headings) of a list, whose entries are
    // refreshed in place; rows 2 to 22 of the static pages.
    const bool list = c.screen[0] == 'L' || c.screen[0] == 'P';
    const int last = (list ? 5 : 22) * h - 1;
    const std::vector<int> before = Pixels(rig, h + 1, last);
    rig.RunFor(40);
    ASSERT_GE(rig.st.tables.StationCount, 10) << "the reports were taken";
    EXPECT_EQ(rig.st.ui.screenName, c.screen);
    EXPECT_TRUE(Pixels(rig, h + 1, last) == before) << "something was drawn over the screen";
  }
}

}  // namespace

namespace {

TEST(RowToggle, StationsHeardAfterF7WaitForTheNextMap) {
  Rig rig(TemplateDir());
  rig.Sim(1, Spread());
  rig.StartUp();
  rig.tp.Keys("{Wait 2}{F7}");
  ASSERT_TRUE(rig.RunUntil([&] { return rig.st.core.textRows == 43; }, 8));
  const int h = rig.st.core.cellHeight;
  const std::vector<int> before = Pixels(rig, h + 1, 20 * h - 1);   // rows 2 to 20 (the status box frame ends on the first line), the notice on 15
  rig.RunFor(40);
  ASSERT_GE(rig.st.tables.StationCount, 10);
  EXPECT_TRUE(Pixels(rig, h + 1, 20 * h - 1) == before) << "something was drawn over the notice";
  EXPECT_NE(rig.Row(15).find("HIGH RESOLUTION 43 LINE MODE."), std::string::npos);
  rig.tp.Keys(" ");
  ASSERT_TRUE(rig.RunUntil([&] { return rig.st.ui.screenName == "MAP"; }, 5));
  EXPECT_FALSE(rig.st.maps.redrawPending) << "Space draws the map in the new layout";
  EXPECT_EQ(rig.Row(15).find("HIGH RESOLUTION"), std::string::npos);
}

}  // namespace
