// NMEA decoding speed: sentences per second from the own GPS (RMC, and GGA
// with its VTG) and raw GPS packets from other stations through the whole
// receive path.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_platform.h"
#include "platform/text.h"
#include "station/station.h"

namespace {

// Frames a body as an NMEA sentence. The checksum is the XOR of the characters between $ and *, as
// two hex digits: "AB" gives 41 xor 42 = 03, so the result is "$AB*03".
std::string Sentence(const std::string& body) {
  unsigned sum = 0;
  // Without the cast a negative char would widen to a large number, and the sum would no longer
  // fit two digits and the closing zero in hex.
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", sum);
  return "$" + body + "*" + hex;
}

void OwnStation(Station& st) {
  st.tables.PosList[0] = text::Pad("N0VEM     201200 @201200/3957.00N/08300.00W-", kRecordWidth);
  RefreshStamps(st);
}

void BM_OwnGpsSentences(benchmark::State& state) {
  BenchPlatform p;
  Station st(p.view);
  OwnStation(st);
  // The sentences and their checksums are built once, outside the timing.
  const std::vector<std::string> lines = {
      Sentence("GPRMC,170512,A,4003.00,N,08254.00,W,023.5,045.0,201226,,"),
      Sentence("GPGGA,170513,4003.01,N,08254.00,W,1,08,0.9,250.5,M,,,,"),
      Sentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"),
  };
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeNmea(st, lines[i]));
    // One sentence is decoded per iteration, in turn, so the iteration count is also the item
    // count.
    i = (i + 1) % lines.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OwnGpsSentences);

void BM_GpsPacketsReceived(benchmark::State& state) {
  BenchPlatform p;
  Station st(p.view);
  OwnStation(st);
  std::vector<std::string> lines;
  // Twenty senders, W8AA to W8AT, each one minute of latitude apart: n 5 gives W8AF at 4005.00 N.
  // From the 21st iteration on, the same lines come round again.
  for (int n = 0; n < 20; ++n)
    lines.push_back("W8A" + std::string(1, static_cast<char>('A' + n)) + "-9>GPS:" +
                    Sentence("GPRMC,170512,A,40" + text::ZeroPad(n, 2) + ".00,N,08254.00,W,023,045,201226,,"));
  size_t i = 0;
  for (auto _ : state) {
    ReceiveLine(st, lines[i]);
    i = (i + 1) % lines.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GpsPacketsReceived);

}  // namespace
