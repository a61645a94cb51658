// Loading a full 3000-entry map into a station slot, in each form. The
// compressed form exists to load faster.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "mapfiles/mapfile.h"
#include "mapfiles/maplist.h"

namespace {

// 3000 entries: 30 features of 99 points each plus the markers and the end
// entry, and 199 labels, all within the compressed limits.
std::string FullMap(bool compressed) {
  MapFile m = NewMapFile(42, 85, 600);
  m.x.clear();
  m.y.clear();
  m.featureNames.clear();
  int n = 0;
  for (int f = 0; n < kSlotEntryCapacity - 1; ++f) {
    m.x.push_back(0);
    m.y.push_back(static_cast<int16_t>(f % 15 + 1));
    m.featureNames.push_back("Feature " + std::to_string(f));
    ++n;
    for (int p = 0; p < 99 && n < kSlotEntryCapacity - 1; ++p, ++n) {
      m.x.push_back(static_cast<int16_t>(1 + (p * 37 + f * 11) % 2047));
      m.y.push_back(static_cast<int16_t>((p * 23 + f * 7) % 1024));
    }
  }
  m.x.push_back(0);
  m.y.push_back(0);
  m.featureNames.push_back("Labels begin here");
  for (int i = 0; i < kSlotLabelCapacity; ++i)
    m.labels.push_back({"TOWN" + std::to_string(i), 41.5 + i * 0.001, 84.2 - i * 0.001, 32});
  return WriteMapFile(m, compressed);
}

void LoadSlot(benchmark::State& state, bool compressed) {
  const std::string data = FullMap(compressed);
  auto slot = std::make_unique<MapSlot>();
  for (auto _ : state) {
    ReadMapSlot(data, *slot);
    benchmark::DoNotOptimize(slot->entryCount);
  }
  if (slot->entryCount != kSlotEntryCapacity) state.SkipWithError("map not full");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}

void BM_LoadMapAscii(benchmark::State& state) { LoadSlot(state, false); }
void BM_LoadMapCompressed(benchmark::State& state) { LoadSlot(state, true); }

}  // namespace

BENCHMARK(BM_LoadMapAscii);
BENCHMARK(BM_LoadMapCompressed);
