// Pictures of the weather and DF displays for a person to look at, written
// to build/snapshots/: the demo map with DF bearing lines, DFS coverage
// discs, fade points with their bisector and weather stations (one in alarm);
// the weather line; the alarm settings screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "station/maps/maplist_station.h"
#include "station/station.h"
#include "tests/station/maps/map_fixture.h"
#include "tests/support/test_platform.h"

namespace {

void Snapshot(const pf::Screen& screen, const std::string& name) {
  const std::string dir = std::string(VEMO_BINARY_DIR) + "/snapshots";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(screen.WritePng(dir + "/" + name + ".png"));
}

TEST(WxDfSnapshots, MapWithDfAndWeather) {
  TestPlatform tp({.stationDir = true});
  Station st(tp.pf());
  pf::LoadPcFonts();
  st.maps.mapList.fileName = "MAPLIST.USA";
  ASSERT_TRUE(ReadMapListFile(st, true));
  st.maps.centre = LatLon{39.95, 83.0};
  st.maps.range = 32;
  tp.clock.Advance(1);
  st.tables.ReceiptStamp = "201200 ";
  st.config.highTempAlarm = 95;
  auto& t = st.tables;
  const struct {
    const char* call;
    double lat, lon;
    char symbol;
    const char* rest;
  } stations[] = {
      {"N0VEM", 39.95, 83.0, '-', "000/000 Demo station"},
      {"W8DF-1", 40.15, 83.25, '\\', "000/000/110/908/BRG/QAL/"},
      {"W8DF-2", 39.75, 83.20, '\\', "000/000/060/905/BRG/QAL/"},
      {"KB8DF", 39.80, 82.70, '\\', "000/000/330/903/BRG/QAL/"},
      {"DFS-A", 40.05, 82.85, '-', "DFS5230/omni"},
      {"DFS-B", 39.85, 82.95, '-', "DFS2230/omni"},
      {"DFS-C", 40.20, 82.75, '-', "DFS0230/not heard"},
      {"WX8OH", 39.70, 82.60, '_', "270/015/T072/WX rept"},
      {"WX8HOT", 40.25, 83.40, '_', "180/010/T101/WX rept"},
      {"(W8A)A1", 40.30, 83.05, '/', "fade"},
      {"(W8A)A2", 40.30, 82.85, '/', "fade"},
  };
  int slot = 0;
  for (const auto& s : stations) {
    t.PosList[slot] = MakeRecord(s.call, s.lat, s.lon, s.symbol, s.rest);
    t.StationCount = slot++;
  }
  RedrawMap(st);
  DfCoveragePlot(st, 'D');
  RedrawStations(st);
  FadingDfDisplay(st);
  WeatherLine(st, 7);
  Snapshot(tp.screen, "wx_df_map");
  // The same map tilted: the bearing lines run towards the horizon.
  st.maps.perspective = true;
  RedrawMap(st);
  RedrawStations(st);
  Snapshot(tp.screen, "wx_df_map_tilted");
  st.maps.perspective = false;
  RedrawMap(st);
  DfCoveragePlot(st, 'D');
  RedrawStations(st);
  WeatherLine(st, 7);
  // The weather line stays left of the status box.
  EXPECT_NE(tp.screen.RowText(1).find("WX8OH    270:15 MPH 072"), std::string::npos);
  // The station in alarm is drawn red.
  int colour = 9;
  WxStationColour(st, t.PosList[8], colour);
  EXPECT_EQ(colour, 12);

  tp.Keys("H101{Enter}");
  WxAlarmScreen(st);
  Snapshot(tp.screen, "wx_alarms");
  EXPECT_NE(tp.screen.RowText(22).find(" WEATHER ALARMS: 101"), std::string::npos);
}

}  // namespace
