// A full map redraw: a 3000-entry map with labels and 78 stations of many
// symbols, drawn as the station draws it after every zoom or recentre.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/platform.h"
#include "platform/text.h"
#include "station/maps/maps.h"
#include "bench/bench_platform.h"
#include "station/station.h"

namespace {

// Builds a station whose map and station records are filled in memory, then times three drawing
// calls on it: the plain redraw, the perspective redraw and the symbol chart. Each benchmark
// constructs its own BenchStation before the timed loop, so setup is not measured. The platform is
// a base class because bases are constructed before members, which makes view ready when st is
// built from it. No map file is written here; the cache slot carries the list entry's name and is
// marked as loaded.
struct BenchStation : BenchPlatform {
  Station st{view};

  BenchStation() {
    MapState& m = st.maps;
    m.mapList.count = 1;
    MapListEntry& e = m.mapList.entries[1];
    e.name = text::Pad("BENCH.MAP", 12);
    e.lat = 40;
    e.lon = 77;
    e.range = 64;
    MapSlot& slot = m.mapCache.slots[0];
    slot.name = e.name;
    slot.lat0 = 40.5;
    slot.lon0 = 77.6;
    slot.ppd = 900;
    // 100 features of 29 points each, zig-zagging across the picture, in
    // the usual road, water, border and railroad colours.
    static const int kColours[] = {4, 7, 10, 12, 3, 11, 6, 8, 14, 13};
    int n = 0;
    // The margin of 31 leaves room for a whole feature, one marker and 29 points, plus the end
    // entry written after the loop.
    for (int f = 0; f < 100 && n < kSlotEntryCapacity - 31; ++f) {
      slot.x[n] = 0;
      slot.y[n] = static_cast<int16_t>(kColours[f % 10]);
      ++n;
      for (int p = 0; p < 29; ++p) {
        // x runs from 40 to 1039, so no point gets x 0, the value that marks a feature's start.
        slot.x[n] = static_cast<int16_t>(40 + (p * 37 + f * 11) % 1000);
        slot.y[n] = static_cast<int16_t>(100 + (f * 7 + (p % 2) * 60 + p * 3) % 800);
        ++n;
      }
    }
    slot.x[n] = 0;
    slot.y[n] = 0;
    slot.entryCount = n + 1;
    for (int i = 0; i < 60; ++i) {
      SlotLabel& l = slot.labels[slot.labelCount++];
      l.name = text::Pad(std::string("TOWN") + std::to_string(i), 12);
      l.lat = 39.6 + (i % 10) * 0.08;
      l.lon = 76.5 + (i / 10) * 0.15;
      l.range = 64;
    }
    m.mapCache.everLoaded = true;
    m.centre = LatLon{40, 77};
    m.range = 32;
    m.deadReckoning = -1;
    static const std::string kSymbols = "/>#-_kvj'^[]&W$y";
    StationTables& t = st.tables;
    t.ReceiptStamp = "201200 ";
    for (int i = 0; i < 78; ++i) {
      std::string lat, lon;
      FormatLatLon(39.6 + (i % 9) * 0.09, 76.6 + (i / 9) * 0.09, lat, lon);
      // Every third station has zero course and speed; the others vary, so station 1 gets 037/011.
      const std::string cs = i % 3 == 0 ? "000/000" : text::ZeroPad((i * 37) % 360, 3) + "/" +
                                                       text::ZeroPad(10 + i % 50, 3);
      t.PosList[i] = text::Pad(text::Pad(std::string("N") + std::to_string(i) + "XYZ", 10) + "201150 @201150/" + lat +
                                   "/" + lon + kSymbols[i % kSymbols.size()] + cs,
                               80);
    }
    // Records 0 to 77 are filled, so the last index is 77 although there are 78 stations.
    t.StationCount = 77;
    clock.Advance(1);
  }
};

void BM_RedrawMap3000Entries78Stations(benchmark::State& state) {
  BenchStation b;
  for (auto _ : state) {
    RedrawMap(b.st);
    benchmark::DoNotOptimize(b.screen.Generation());
  }
  // Counted after the loop, so the walk over the pixels is not timed.
  int lit = 0;   // a check that the picture really holds the map and stations
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) lit += b.screen.Point(x, y) != 0;
  state.counters["lit_pixels"] = lit;
}
BENCHMARK(BM_RedrawMap3000Entries78Stations)->Unit(benchmark::kMillisecond);

void BM_RedrawPerspective(benchmark::State& state) {
  BenchStation b;
  b.st.maps.perspective = true;
  for (auto _ : state) RedrawMap(b.st);
}
BENCHMARK(BM_RedrawPerspective)->Unit(benchmark::kMillisecond);

void BM_SymbolChart(benchmark::State& state) {
  BenchStation b;
  for (auto _ : state) SymbolChart(b.st);
}
BENCHMARK(BM_SymbolChart)->Unit(benchmark::kMillisecond);

}  // namespace
