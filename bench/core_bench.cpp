// Costs of the main loop: one pass with nothing to do (what an idle station
// pays per wake-up) and received lines drained through the receive loop.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "station/station.h"

namespace {

// A port that always has a batch of monitor lines ready.
class LinePort : public pf::SerialPort {
 public:
  bool Open(int) override { return true; }
  void Close() override {}
  bool IsOpen() const override { return true; }
  int Waiting() override { return static_cast<int>(data.size()); }
  std::string Read(int max) override {
    std::string out = data.substr(0, static_cast<size_t>(max));
    data.erase(0, out.size());
    return out;
  }
  void Write(const std::string&) override {}
  void SetDtr(bool) override {}
  void SetRts(bool) override {}
  bool Dsr() override { return true; }
  std::string data;
};

// A bare station on a virtual clock with an empty temporary directory.
struct Bench {
  std::string dir;
  pf::VirtualClock clock;
  pf::Screen screen;
  pf::ScriptKeyboard keys{clock, {}};
  pf::RecordingSpeaker speaker;
  pf::PortBank ports;
  pf::Files files;
  pf::Platform view;
  Station st;
  LinePort* port;
  Bench()
      : dir(MakeDir()), files(dir), view{clock, screen, keys, speaker, ports, files}, st(view) {
    auto p = std::make_unique<LinePort>();
    port = p.get();
    ports.Set(1, std::move(p));
    st.core.tncCom = 1;
    st.core.tncOpen = true;
  }
  ~Bench() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  static std::string MakeDir() {
    char tmpl[] = "/tmp/vemo-bench-XXXXXX";
    return ::mkdtemp(tmpl) ? tmpl : "/tmp";
  }
};

void BM_IdlePass(benchmark::State& state) {
  Bench b;
  for (auto _ : state) benchmark::DoNotOptimize(MainLoopPass(b.st));
}
BENCHMARK(BM_IdlePass);

void BM_ReceiveLines(benchmark::State& state) {
  Bench b;
  std::string batch;
  for (int i = 0; i < 100; ++i)
    batch += "N0ABC-9>APRS,WIDE2-1:!3957.00N/08300.00W>090/045/moving along\r\n";
  for (auto _ : state) {
    b.port->data = batch;
    MainLoopPass(b.st);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ReceiveLines);

}  // namespace
