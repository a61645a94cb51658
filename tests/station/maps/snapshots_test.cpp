// Snapshots of the map pictures for a person to look at: written to
// build/snapshots/ as PNG (and as raw RGB for magnified views).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "station/maps/maps.h"
#include "station/station.h"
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

}  // namespace

TEST(Snapshots, SymbolChart) {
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
    grid.screen.PrintAt(1 + (40 * (i / 12) + 25 + 12) / 14, 1 + (30 + 50 * (i % 12)) / 8 + 2,
                        std::string(1, static_cast<char>(k)));
  }
  Snapshot(grid.screen, "symbol_grid");
}
