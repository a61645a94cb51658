// The screen's fast drawing (straight lines as spans, cells printed again
// only when they changed, symbols put down from stamps) against plain pixel-by-pixel drawing: the demo
// capture through the whole station, map and list screens in both text
// layouts, must give the very same pictures either way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/station_rig.h"

namespace {

// The pictures seen along one run: at each step the visible page and the
// drawing page, every pixel.
std::vector<std::vector<uint8_t>> Pictures(bool reference) {
  Rig rig(TemplateDir());
  std::string capture;
  EXPECT_TRUE(rig.tp.files.ReadAll("SYSTEM\\DEMO.CAP", capture));
  rig.Sim(1, capture, "fast");
  rig.tp.screen.referenceDrawing = reference;
  std::vector<std::vector<uint8_t>> shots;
  auto shoot = [&] {
    shots.push_back(rig.tp.screen.VisibleRgb());
    shots.push_back(rig.tp.screen.Get(0, 0, 639, rig.tp.screen.Height() - 1).pixels);
  };
  rig.StartUp();
  shoot();
  // Keys between bursts of traffic: lists, the VIEW screen, the map again,
  // 43 rows, zooming, a menu left open.
  const char* steps[] = {"", "L", "P", "{PgDn}", "V", " ", "{F7}", " ", "{PgUp}", "D", " ",
                         "{F7}", "{PgDn}", "H", " ", "M"};
  long lines = 0;
  for (const char* keys : steps) {
    rig.tp.Keys(keys);
    lines += 170;
    rig.RunUntil([&] { return rig.st.core.rxLineCount >= lines && !rig.tp.keys.KeyWaiting(); }, 600);
    shoot();
  }
  EXPECT_GT(rig.st.core.rxLineCount, 2000);
  // Stations heard again at the same place are put down from their stamps.
  if (!reference) {
    EXPECT_GT(rig.st.maps.symbolStampsPut, 500u);
  }
  return shots;
}

TEST(ScreenPictures, FastDrawingMatchesPlainDrawingPixelForPixel) {
  const auto plain = Pictures(true);
  const auto fast = Pictures(false);
  ASSERT_EQ(plain.size(), fast.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    ASSERT_EQ(plain[i].size(), fast[i].size()) << "picture " << i;
    size_t differ = 0;
    for (size_t k = 0; k < plain[i].size(); ++k) differ += plain[i][k] != fast[i][k];
    EXPECT_EQ(differ, 0u) << "picture " << i << (i % 2 ? " (drawing page)" : " (visible page)");
  }
}

}  // namespace
