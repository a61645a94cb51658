// The editor on a full-capacity map (18000 entries, 1899 features, 398
// labels): loading in each form, a full redraw, and saving in each form
// (the text only, and the atomic write to disk).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "editor/editor.h"
#include "fuzz/mapfile_invariants.h"

namespace {

// Each feature takes nine entries: a marker with x 0 and a number from 1 to 15 in y, then eight
// points. The result is the same on every call, so runs can be compared.
MapFile FullEditorMap() {
  MapFile m = NewMapFile(42, 85, 600);
  m.x.clear();
  m.y.clear();
  m.featureNames.clear();
  int f = 0;
  // Both loops stop one entry short of the capacity, which keeps room for the closing entry; the
  // last feature may therefore have fewer than eight points.
  while (static_cast<int>(m.x.size()) < kEditorEntryCapacity - 1) {
    m.x.push_back(0);
    m.y.push_back(static_cast<int16_t>(f % 15 + 1));
    m.featureNames.push_back("Feature " + std::to_string(f));
    for (int p = 0; p < 8 && static_cast<int>(m.x.size()) < kEditorEntryCapacity - 1; ++p) {
      // The 1 + keeps x within 1 to 2047, because an x of 0 would read as a new marker. For p 7
      // and f 200 the sum 2459 leaves 412, so x is 413.
      m.x.push_back(static_cast<int16_t>(1 + (p * 37 + f * 11) % 2047));
      m.y.push_back(static_cast<int16_t>((p * 23 + f * 7) % 1024));
    }
    ++f;
  }
  // A marker with y 0 closes the entries, and it gets a name too, so names and markers stay
  // paired.
  m.x.push_back(0);
  m.y.push_back(0);
  m.featureNames.push_back("Labels begin here");
  for (int i = 0; i < kEditorLabelCapacity; ++i)
    m.labels.push_back({"TOWN" + std::to_string(i), 41.5 + i * 0.001, 84.2 - i * 0.001, 32});
  return m;
}

void EditorLoad(benchmark::State& state, bool compressed) {
  // The text is made before the timed loop, so only the loading is measured.
  const std::string data = WriteMapFile(FullEditorMap(), compressed);
  mapfuzz::QuietPlatform qp("");
  Editor ed(qp.view);
  for (auto _ : state) {
    bool ok = LoadMapData(ed, data, "FULL.MAP");
    benchmark::DoNotOptimize(ok);
  }
  state.SetLabel(std::to_string(ed.map.x.size()) + " entries");
}
BENCHMARK_CAPTURE(EditorLoad, ascii, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditorLoad, compressed, true)->Unit(benchmark::kMicrosecond);

void EditorRedraw(benchmark::State& state) {
  mapfuzz::QuietPlatform qp("");
  qp.screen.SetTextRows(43);
  Editor ed(qp.view);
  ed.map = FullEditorMap();
  SetViewFromMap(ed);
  // Set after SetViewFromMap, so that 64 holds whatever range that call picks.
  ed.view.range = 64;
  for (auto _ : state) Redraw(ed);
}
BENCHMARK(EditorRedraw)->Unit(benchmark::kMicrosecond);

void EditorSaveText(benchmark::State& state, bool compressed) {
  const MapFile m = FullEditorMap();
  for (auto _ : state) {
    std::string t = WriteMapFile(m, compressed);
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK_CAPTURE(EditorSaveText, ascii, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditorSaveText, compressed, true)->Unit(benchmark::kMicrosecond);

void EditorSaveAtomic(benchmark::State& state) {
  char tmpl[] = "/tmp/tessel-bench-XXXXXX";
  // mkdtemp writes the real directory name over the X's in tmpl, which is why tmpl is a writable
  // array.
  if (!::mkdtemp(tmpl)) {
    state.SkipWithError("no temporary directory");
    return;
  }
  pf::Files files(tmpl);
  const MapFile m = FullEditorMap();
  for (auto _ : state) {
    // The time includes laying out the text as well as writing it.
    bool ok = files.WriteAll("FULL.MAP", WriteMapFile(m, false));
    benchmark::DoNotOptimize(ok);
  }
  // The file has to go first, as rmdir only removes an empty directory.
  files.Remove("FULL.MAP");
  ::rmdir(tmpl);
}
BENCHMARK(EditorSaveAtomic)->Unit(benchmark::kMillisecond);

}  // namespace
