// Snapshots of the map pictures for a person to look at: written to
// build/snapshots/ as PNG (and as raw RGB for magnified views). The demo
// map test also checks a few things any such picture must show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "station/maps/maplist_station.h"
#include "station/maps/maps.h"
#include "station/station.h"
#include "tests/station/maps/map_fixture.h"
#include "tests/support/test_platform.h"

namespace {

void Snapshot(const pf::Screen& screen, const std::string& name) {
  const std::string dir = std::string(VEMO_BINARY_DIR) + "/snapshots";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(screen.WritePng(dir + "/" + name + ".png"));
  const auto rgb = screen.VisibleRgb();
  std::ofstream(dir + "/" + name + ".rgb", std::ios::binary)
      .write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
}

// The demo station near Columbus, Ohio, with stations of many kinds around it.
void DemoStations(Station& st) {
  StationTables& t = st.tables;
  const struct {
    const char* call;
    double lat, lon;
    char symbol;
    const char* rest;
    char kind;
    const char* receipt;
  } stations[] = {
      {"N0VEM", 39.95, 83.0, '-', "000/000 Demo station", '@', "201200"},
      {"W8DIGI-1", 40.10, 82.90, '#', "PHG5132", '@', "201150"},
      {"KD8CAR-9", 39.80, 83.30, '>', "045/055", '@', "201155"},
      {"N8VAN-7", 40.20, 83.40, 'v', "270/035", '@', "201140"},
      {"WX8OH", 39.70, 82.70, '_', "000/000", '_', "201130"},
      {"K8PLANE", 40.30, 82.60, '\'', "135/120/A=004500", '@', "201158"},
      {"EOC", 39.90, 82.55, 'h', "000/000", '+', "201100"},
      {"KB8BIKE", 39.60, 83.10, 'b', "330/012", '@', "201145"},
      {"W8BBS", 40.35, 83.15, ']', "000/000", '@', "200600"},
      {"KC8TRK-2", 39.55, 82.85, 'k', "090/050", '@', "201157"},
      {"W8GATE", 40.05, 83.25, '&', "000/000", '@', "201120"},
      {"N8JEEP", 39.75, 82.45, 'j', "200/025", '@', "201156"},
  };
  int slot = 0;
  for (const auto& s : stations) {
    t.PosList[slot] = MakeRecord(s.call, s.lat, s.lon, s.symbol, s.rest, s.kind, s.receipt);
    t.StationCount = slot++;
  }
}

}  // namespace

TEST(Snapshots, SymbolChart) {
  pf::LoadPcFonts();
  TestPlatform tp;
  Station st(tp.pf());
  SymbolChart(st);
  Snapshot(tp.screen, "symbol_chart");
  // Every code in a 12 x 8 grid, 50 pixels apart, for a magnified look.
  TestPlatform grid;
  Station gs(grid.pf());
  for (int k = 33; k <= 125; ++k) {
    const int i = k - 33;
    DrawSymbol(gs, static_cast<char>(k), 0, 0, 30 + 50 * (i % 12), 25 + 40 * (i / 12), 14, 0);
  }
  Snapshot(grid.screen, "symbol_grid");
}

TEST(Snapshots, DemoMapWithStations) {
  TestPlatform tp({.stationDir = true});
  Station st(tp.pf());
  pf::LoadPcFonts();
  st.maps.mapList.fileName = "MAPLIST.USA";
  ASSERT_TRUE(ReadMapListFile(st, true));
  st.maps.centre = LatLon{39.95, 83.0};
  st.maps.range = 32;
  tp.clock.Advance(1);
  st.tables.ReceiptStamp = "201200 ";
  DemoStations(st);
  st.maps.deadReckoning = -1;
  RedrawMap(st);
  Snapshot(tp.screen, "demo_map");
  // The own station's call label stands right of its symbol.
  bool label = false;
  for (int r = 1; r <= 25; ++r) label |= tp.screen.RowText(r).find("N0VEM") != std::string::npos;
  EXPECT_TRUE(label);

  st.maps.cursor = LatLon{39.8, 83.2};
  CapGrid(st);
  RangeRings(st);
  Snapshot(tp.screen, "plots_overlay");

  st.maps.perspective = true;
  RedrawMap(st);
  Snapshot(tp.screen, "perspective_map");
  EXPECT_NE(tp.screen.RowText(3).find("ALT(ft)"), std::string::npos);

  st.maps.perspective = false;
  st.maps.centre = LatLon{39, 95};
  st.maps.range = 1024;
  st.maps.borderView = true;
  st.maps.hierarchy = false;
  RedrawMap(st);
  MapKeyF3(st);
  MapKeyF3(st);
  Snapshot(tp.screen, "border_overview");
  EXPECT_NE(tp.screen.RowText(24).find("Showing BORDERS"), std::string::npos);
  EXPECT_NE(tp.screen.RowText(24).find("about 128mi."), std::string::npos);
  EXPECT_NE(tp.screen.RowText(25).find("F4 to see larger maps."), std::string::npos);
  st.maps.hierarchy = true;
  RedrawMap(st);
  Snapshot(tp.screen, "border_hierarchy");
}

namespace {

// FNV-1a over the palette numbers of the whole picture.
uint64_t PictureHash(const pf::Screen& sc) {
  uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < sc.Height(); ++y)
    for (int x = 0; x < sc.Width(); ++x) {
      h ^= static_cast<uint64_t>(sc.Point(x, y));
      h *= 1099511628211ull;
    }
  return h;
}

}  // namespace

// Whole pictures compared with ones reviewed by eye (build/snapshots/*.png
// after a run). A change to a symbol or to the map drawing changes these: look
// at the new snapshot, then update the number.
TEST(Snapshots, ReviewedPictures) {
  if (!pf::LoadPcFonts().empty()) GTEST_SKIP() << "no PC fonts on this machine";
  TestPlatform tp;
  Station st(tp.pf());
  SymbolChart(st);
  EXPECT_EQ(PictureHash(tp.screen), 15269748288464156927ull) << "symbol chart changed: see build/snapshots/symbol_chart.png";

  MapFixture f;
  for (int k = 1; k <= 15; ++k) f.Feature(k, {{100, 300 + 20 * k}, {500, 280 + 20 * k}, {800, 300 + 20 * k}});
  f.Label("TOWN", 40.05, 77.1, 64);
  f.AddStation(MakeRecord("OWN", 40, 77, '-'));
  f.AddStation(MakeRecord("CAR-1", 39.95, 77.1, '>', "045/040"));
  f.AddStation(MakeRecord("WX", 40.1, 76.9, '_', "000/000"));
  f.AddStation(MakeRecord("DIGI", 39.9, 76.85, '#', "PHG5132"));
  f.st.maps.range = 16;
  RedrawMap(f.st);
  Snapshot(f.tp.screen, "fixture_map");
  EXPECT_EQ(PictureHash(f.tp.screen), 16226016409738405080ull) << "map picture changed: see build/snapshots/fixture_map.png";
}

TEST(Snapshots, Vehicles) {
  TestPlatform tp;
  Station st(tp.pf());
  const std::string codes = ">Pvakfj=RUb";
  for (size_t i = 0; i < codes.size(); ++i)
    DrawSymbol(st, codes[i], 0, 0, 20 + 30 * static_cast<int>(i), 20, 14, 0);
  Snapshot(tp.screen, "vehicles");
}
