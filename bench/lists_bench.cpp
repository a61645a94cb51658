// Cost of the list screens with full lists (78 entries): drawing a LATEST
// or POSITS page (the P and L keys and every paging key pay this), the live
// echo of one changed row (paid per received packet while a list is shown),
// and one held arrow key on a list.
#include <benchmark/benchmark.h>

#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "bench/bench_platform.h"
#include "station/station.h"

namespace {

void Fill(Station& st) {
  StationTables& t = st.tables;
  t.LatestCount = t.StationCount = kMaxStations;
  t.HourColumn = 23;
  for (int i = 0; i <= kMaxStations; ++i) {
    std::string call = text::Pad("K" + text::ZeroPad(i, 4), 10);
    t.LatestList[i] = text::Pad(call + "201159 !3901.00N/08601.00W>a fairly long comment text", 120);
    t.PosList[i] = text::Pad(call + "201159 !******/3901.00N/08601.00W>090/010 comment", 80);
    t.HeaderList[i] = text::Pad(" " + text::Trim(call) + ">APRS,WIDE1-1,WIDE2-1:", 80);
    for (int c = 1; c <= 23; ++c) t.HeardTable[c][i < 80 ? i : 79] = static_cast<int16_t>(c);
  }
}

void BM_LatestPage(benchmark::State& state) {
  BenchPlatform p;
  Station st(p.view);
  Fill(st);
  for (auto _ : state) ShowLatest(st);
}
BENCHMARK(BM_LatestPage);

void BM_HeardPage(benchmark::State& state) {
  BenchPlatform p;
  Station st(p.view);
  Fill(st);
  for (auto _ : state) ShowHeard(st);
}
BENCHMARK(BM_HeardPage);

void BM_PositsPage(benchmark::State& state) {
  BenchPlatform p;
  Station st(p.view);
  Fill(st);
  for (auto _ : state) ShowPositions(st);
}
BENCHMARK(BM_PositsPage);

void BM_EchoRow(benchmark::State& state) {
  BenchPlatform p;
  Station st(p.view);
  Fill(st);
  ShowPositions(st);
  st.tables.CurrentIndex = 5;
  for (auto _ : state) EchoListRow(st, st.tables.PosList[5], " Pos", st.ui.positsTop);
}
BENCHMARK(BM_EchoRow);

void BM_MarkerKey(benchmark::State& state) {
  BenchPlatform p;
  Station st(p.view);
  Fill(st);
  ShowLatest(st);
  const std::string down = pf::ExtendedKey(pf::scan::Down);
  for (auto _ : state) RunKey(st, down);
}
BENCHMARK(BM_MarkerKey);

}  // namespace
