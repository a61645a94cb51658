// The demo capture played through a whole headless station: start-up, the
// main loop and the TNC stand-in, then the tables as the lists show them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/text.h"
#include "tests/support/station_rig.h"

namespace {

std::string DemoCapture() {
  std::ifstream in(std::string(VEMO_SOURCE_DIR) + "/stationdir/SYSTEM/DEMO.CAP", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int Slot(Station& st, const std::string& call) { return FindStation(st, text::Pad(call, 10)); }

TEST(DemoCapture, PlaysIntoTheTables) {
  std::string capture = DemoCapture();
  ASSERT_GT(capture.size(), 100000u);
  Rig rig(TemplateDir());
  pf::SimTncPort& tnc = rig.Sim(1, capture, "fast");
  rig.StartUp();
  Station& st = rig.st;
  ASSERT_TRUE(rig.RunUntil([&] { return tnc.Drained(); }, 20000));
  auto& t = st.tables;

  EXPECT_GT(st.core.rxLineCount, 2500);
  EXPECT_GT(t.StationCount, 60);
  EXPECT_GT(t.LatestCount, 60);
  EXPECT_EQ(t.PosList[0].substr(0, 10), "N0VEM     ");

  // Mobiles late in the capture are listed with time-stamped records.
  int mobile = Slot(st, "W8ABQ-9");
  ASSERT_GT(mobile, 0);
  EXPECT_EQ(t.PosList[mobile][17], '/');
  // A compressed report from a listed station gets the symbol of its SSID.
  int comp = Slot(st, "N8CMP-9");
  ASSERT_GT(comp, 0);
  EXPECT_EQ(t.PosList[comp][43], '>');
  EXPECT_NE(t.PosList[comp].find("/APRSc"), std::string::npos);
  // Moving stations left track points.
  EXPECT_GT(t.TrackCount, 20);

  // Every table keeps its shape.
  for (int i = 0; i <= t.StationCount; ++i) EXPECT_EQ(t.PosList[i].size(), size_t(kRecordWidth)) << i;
  for (int i = 1; i <= t.LatestCount; ++i) EXPECT_EQ(t.LatestList[i].size(), size_t(kLatestWidth)) << i;
  for (int i = 1; i <= t.LatestCount; ++i) EXPECT_EQ(t.HeaderList[i].size(), size_t(kRecordWidth)) << i;
  for (int i = 1; i <= t.TrackCount; ++i) EXPECT_EQ(t.TrackMemory[i].size(), size_t(kRecordWidth)) << i;
  for (int h = 0; h < kHeardColumns; ++h)
    for (int s = 0; s < kHeardRows; ++s) EXPECT_LE(t.HeardTable[h][s], kHeardCap);
}

}  // namespace
