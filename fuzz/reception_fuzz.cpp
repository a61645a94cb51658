// Fuzz target: arbitrary received lines through the receive path of a fresh
// station, then the tables' invariants (counts within capacity, records at
// their widths, indexes naming used slots or -1). The first bytes of an
// input choose the modes and filters, so every branch of the header parse
// and the dispatch is reachable; the rest is split into lines at CR or LF.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/message_invariants.h"
#include "fuzz/fuzz_platform.h"
#include "fuzz/reception_invariants.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "station/station.h"

namespace {

FuzzPlatform& Host() {
  static FuzzPlatform host(FuzzDirectory("vemo-fuzz"));
  return host;
}

int Flag(uint8_t bits, int bit) { return (bits >> bit) & 1 ? -1 : 0; }

void ApplyModes(Station& st, uint8_t a, uint8_t b) {
  st.config.aeaFlag = Flag(a, 0);
  st.tx.ignoreFlag = Flag(a, 1);
  st.tx.altNetFlag = Flag(a, 2);
  st.tx.gameFlag = Flag(a, 3);
  st.tx.meteorFlag = Flag(a, 4);
  st.tx.gridFilter = Flag(a, 5);
  st.rx.otherBcnsFilter = Flag(a, 6);
  st.rx.hfGateFilter = Flag(a, 7);
  st.rx.junkFilter = Flag(b, 0);
  st.rx.posFilter = Flag(b, 1);
  st.config.dxClusterFlag = Flag(b, 2);
  st.tx.masterSlave = (b >> 3) & 1 ? ((b >> 4) & 1 ? 1 : -1) : 0;
  st.config.spaceFlag = Flag(b, 5);
  st.config.gpsTncFlag = Flag(b, 6);
  st.tx.cwEnabled = Flag(b, 7);
  st.config.hfFlag = Flag(a ^ b, 3);
  // The screen shown changes what reception draws (map symbols, list rows, VIEW).
  static const char* const kScreens[] = {"OTHR", "MAP", "VIEW", "POSITS", "LSL", "TLM", "OTHR", "OTHR"};
  st.ui.screenName = kScreens[((a ^ b) >> 4) & 7];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzPlatform& host = Host();
  Station st(host.view);
  SetOwnStation(st);
  size_t pos = 0;
  if (size >= 2) {
    ApplyModes(st, data[0], data[1]);
    pos = 2;
  }
  std::string line;
  int lines = 0;
  for (; pos <= size && lines < 400; ++pos) {
    if (pos == size || data[pos] == '\r' || data[pos] == '\n') {
      if (!line.empty()) {
        ReceiveLine(st, line);
        ++lines;
        std::string why = CheckReceptionInvariants(st);
        if (why.empty()) why = CheckMessageInvariants(st);
        if (!why.empty()) {
          std::fprintf(stderr, "invariant broken after line %d: %s\n", lines, why.c_str());
          std::abort();
        }
      }
      line.clear();
    } else {
      line += static_cast<char>(data[pos]);
    }
  }
  return 0;
}
