// Reception speed: the demo capture through the receive path of a headless
// station (map not shown), as lines per second on one core. ReceiveLine is
// the per-line path (view ring, DoRcvPkt, UpdateStation); ReceivePackets adds
// reading the lines off the TNC port.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/text.h"
#include "bench/bench_platform.h"
#include "station/station.h"

namespace {

std::vector<std::string> DemoLines() {
  std::ifstream in(std::string(VEMO_SOURCE_DIR) + "/stationdir/SYSTEM/DEMO.CAP", std::ios::binary);
  std::vector<std::string> lines;
  std::string l;
  while (std::getline(in, l)) {
    if (l.empty() || l[0] == '#') continue;
    size_t sp = l.find(' ');
    lines.push_back(sp == std::string::npos ? l : l.substr(sp + 1));
  }
  return lines;
}

// A port that hands out a fixed text, as a TNC would print it.
class TextPort : public pf::SerialPort {
 public:
  bool Open(int) override { return true; }
  void Close() override {}
  bool IsOpen() const override { return true; }
  int Waiting() override { return static_cast<int>(data.size() - at); }
  // At most a serial driver's buffer-full at a time.
  std::string Read(int max) override {
    size_t n = std::min({data.size() - at, static_cast<size_t>(max), size_t(kChunk)});
    std::string out = data.substr(at, n);
    at += n;
    return out;
  }
  void Write(const std::string&) override {}
  void SetDtr(bool) override {}
  void SetRts(bool) override {}
  bool Dsr() override { return true; }
  static constexpr int kChunk = 512;
  std::string data;
  size_t at = 0;
};

void OwnStation(Station& st) {
  st.tables.PosList[0] = text::Pad("N0VEM     201200 @201200/3957.00N/08300.00W-Own station", kRecordWidth);
  st.tables.LatestList[0] = text::Pad("N0VEM     201200 NEW", kLatestWidth);
  st.config.beepsOffFlag = -1;
  RefreshStamps(st);
}

// `echo` 0: the packet line is not drawn (as while a station is hooked), so
// the figure is reception itself without the screen's glyph drawing.
void BM_ReceiveLine(benchmark::State& state) {
  static const std::vector<std::string> lines = DemoLines();
  const bool echo = state.range(0) != 0;
  BenchPlatform host;
  auto st = std::make_unique<Station>(host.view);
  OwnStation(*st);
  if (!echo) st->tables.HookedIndex = 0;
  size_t i = 0;
  for (auto _ : state) {
    ReceiveLine(*st, lines[i]);
    if (++i == lines.size()) {
      i = 0;
      state.PauseTiming();
      st = std::make_unique<Station>(host.view);
      OwnStation(*st);
      if (!echo) st->tables.HookedIndex = 0;
      host.speaker.tones.clear();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReceiveLine)->ArgName("echo")->Arg(1)->Arg(0);

// Today's report layouts (Mic-E, base-91, objects, items, third-party), one
// line of each from the fuzz seeds, in turn.
void BM_ReceiveCurrentLayouts(benchmark::State& state) {
  static const std::vector<std::string> lines = [] {
    std::ifstream in(std::string(VEMO_SOURCE_DIR) + "/fuzz/reception_seeds.txt", std::ios::binary);
    std::vector<std::string> v;
    for (std::string l; std::getline(in, l);)
      if (!l.empty()) v.push_back(l);
    return v;
  }();
  if (lines.empty()) {
    state.SkipWithError("no seed lines");
    return;
  }
  BenchPlatform host;
  auto st = std::make_unique<Station>(host.view);
  OwnStation(*st);
  st->tables.HookedIndex = 0;
  size_t i = 0;
  for (auto _ : state) {
    ReceiveLine(*st, lines[i]);
    if (++i == lines.size()) i = 0;
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReceiveCurrentLayouts);

void BM_ReceivePackets(benchmark::State& state) {
  static const std::vector<std::string> lines = DemoLines();
  std::string all;
  for (const auto& l : lines) all += l + "\r";
  BenchPlatform host;
  auto port = std::make_unique<TextPort>();
  TextPort* tnc = port.get();
  host.ports.Set(1, std::move(port));
  for (auto _ : state) {
    state.PauseTiming();
    Station st(host.view);
    OwnStation(st);
    st.core.tncCom = 1;
    st.core.tncOpen = true;
    tnc->data = all;
    tnc->at = 0;
    host.speaker.tones.clear();
    state.ResumeTiming();
    ReceivePackets(st);
    benchmark::DoNotOptimize(st.tables.StationCount);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations() * lines.size()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReceivePackets)->Unit(benchmark::kMillisecond);

}  // namespace
