// Costs of the TNC stand-in on the paths a long fast replay leans on: reading
// a capture through the port as the station does, and converse lines turned
// into frames.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/clock.h"
#include "platform/tnc_sim.h"

// Plays a 10000-line capture @fast and reads it in 256-character gulps.
static void BM_FastReplay(benchmark::State& state) {
  std::string capture;
  for (int i = 0; i < 10000; ++i)
    capture += "W1AW-" + std::to_string(i % 16) + ">APRS,RELAY*,WIDE2-1:!4140.00N/07230.00W-PHG5130 test\n";
  std::vector<pf::CaptureLine> lines = pf::ParseCapture(capture);
  pf::VirtualClock clock;
  pf::SimTncOptions options;
  options.fast = true;
  for (auto _ : state) {
    pf::SimTncPort port(clock, lines, options);
    port.Open(9600);
    std::size_t got = 0;
    while (!port.Drained()) got += port.Read(256).size();
    benchmark::DoNotOptimize(got);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FastReplay)->Unit(benchmark::kMillisecond);

// A 100000-line capture file made into a port (read from disk) and played
// @fast to its end, as a long replay of the whole station starts.
static void BM_CaptureFileReplay(benchmark::State& state) {
  char path[] = "/tmp/vemo_bench_capture_XXXXXX";
  int fd = ::mkstemp(path);
  if (fd < 0) {
    state.SkipWithError("no temporary file");
    return;
  }
  ::close(fd);
  {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 100000; ++i)
      out << "0 W1AW-" << i % 16 << ">APRS,RELAY*,WIDE2-1:!4140.00N/07230.00W-PHG5130 test\n";
  }
  pf::VirtualClock clock;
  std::string error;
  for (auto _ : state) {
    auto port = pf::SimTncPort::Make(std::string(path) + "@fast", "", clock, error);
    port->Open(9600);
    std::size_t got = 0;
    while (!port->Drained()) got += port->Read(256).size();
    benchmark::DoNotOptimize(got);
  }
  std::remove(path);
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_CaptureFileReplay)->Unit(benchmark::kMillisecond);

static void BM_CaptureParse(benchmark::State& state) {
  std::string capture;
  for (int i = 0; i < 10000; ++i)
    capture += std::to_string(i) + ".5 W1AW>APRS,RELAY*:!4140.00N/07230.00W-comment text here\n";
  for (auto _ : state) benchmark::DoNotOptimize(pf::ParseCapture(capture));
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CaptureParse)->Unit(benchmark::kMillisecond);

static void BM_ConverseFrames(benchmark::State& state) {
  pf::VirtualClock clock;
  pf::SimTncPort port(clock, {}, {});
  port.Open(9600);
  port.Write("\x03MYCALL N0CALL\rUN APRS VIA RELAY,WIDE\rconv\r");
  const std::string line = "!4140.00N/07230.00W-PHG5130/standing by on 145.79\r";
  for (auto _ : state) port.Write(line);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConverseFrames);
