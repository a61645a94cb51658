// Cost of a backup of full lists (78 stations, 78 latest entries, 79 beacon
// texts, a full heard table): laying the lines out, and reading them back.
// The quit path pays the first; a start with /B pays the second.
#include <benchmark/benchmark.h>

#include "platform/platform.h"
#include "platform/text.h"
#include "station/files/backup_format.h"
#include "bench/bench_platform.h"
#include "station/station.h"

namespace {

void Fill(Station& st) {
  StationTables& t = st.tables;
  t.LatestList[0] = text::Pad("N0CALL    201200 >own", 120);
  t.LatestCount = t.StationCount = kMaxStations;
  for (int i = 1; i <= kMaxStations; ++i) {
    std::string call = text::Pad("K" + text::ZeroPad(i, 4), 10);
    t.LatestList[i] = text::Pad(call + "201159 !3901.00N/08601.00W>a fairly long comment text", 120);
    t.PosList[i] = text::Pad(call + "201159 !******/3901.00N/08601.00W>090/010 comment", 80);
  }
  t.BeaconTextCount = 79;
  for (int i = 1; i <= 79; ++i) t.BeaconTextList[i] = text::Pad("K0001 beacon text " + std::to_string(i), 120);
  t.HourColumn = kLastHourColumn;
  for (int c = 1; c <= kLastHourColumn; ++c)
    for (int s = 0; s <= kMaxStations; ++s) t.HeardTable[c][s] = static_cast<int16_t>((c + s) % 100);
}

}  // namespace

static void BM_BackupLinesFullLists(benchmark::State& state) {
  BenchPlatform p;
  Station st(p.view);
  Fill(st);
  for (auto _ : state) benchmark::DoNotOptimize(BackupLines(st));
}
BENCHMARK(BM_BackupLinesFullLists);

static void BM_ReloadFullLists(benchmark::State& state) {
  BenchPlatform p;
  Station saved(p.view);
  Fill(saved);
  std::vector<std::string> lines = BackupLines(saved);
  Station st(p.view);
  st.tables.LatestList[0] = saved.tables.LatestList[0];
  for (auto _ : state) ApplyBackupLines(st, lines, 'L');
}
BENCHMARK(BM_ReloadFullLists);
