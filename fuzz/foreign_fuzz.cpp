// Fuzz target for the foreign report sources: arbitrary lines as DX-cluster
// traffic (spots, announcements, user locations, mail lines), as ARNAV
// bursts, as prefix-table lines and as NWS position and observation files,
// then the tables' invariants. The first byte chooses the DX-spot filter and
// the screen; the rest is split into lines at CR or LF.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_platform.h"
#include "fuzz/reception_invariants.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "station/station.h"

namespace {

FuzzPlatform& Host() {
  static FuzzPlatform host(FuzzDirectory("vemo-fuzz-foreign"));
  static bool made = [] {
    host.files.MakeDir("SYSTEM");
    return host.files.WriteLines("SYSTEM\\dxcalls.dat",
                                 {"#8 ,41,83", "*3 ,45,79", "DL ,51,-10", "G  ,53,1", "JA ,36,-138", "K  ,38,92",
                                  "KH6,21,157", "END,0,0"});
  }();
  (void)made;
  return host;
}

void Check(Station& st, const char* where) {
  std::string why = CheckReceptionInvariants(st);
  if (!why.empty()) {
    std::fprintf(stderr, "invariant broken after %s: %s\n", where, why.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzPlatform& host = Host();
  Station st(host.view);
  st.maps.centre = st.maps.cursor = {40.0, 83.0};
  SetOwnStation(st);
  st.config.dxClusterFlag = -1;
  size_t pos = 0;
  if (size >= 1) {
    st.config.dxSpotFilter = data[0] % 3;
    st.ui.screenName = (data[0] & 8) ? "ALL" : "MAP";
    pos = 1;
  }
  std::vector<std::string> lines;
  std::string line;
  for (; pos <= size && lines.size() < 200; ++pos) {
    if (pos == size || data[pos] == '\r' || data[pos] == '\n') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(data[pos]);
    }
  }
  for (const std::string& l : lines) {
    ReceiveLine(st, "N0CLU>W8ABC:" + l);
    Check(st, "a cluster line");
    std::string arnav = "N0VEM    >APRS:\x02" + l;
    std::string derived = ParseArnav(st, arnav, 15);
    if (!derived.empty()) ReceiveLine(st, derived);
    Check(st, "an ARNAV burst");
  }
  ParsePrefixTable(lines);
  host.files.WriteLines("NWSDATA.TXT", lines);
  host.files.WriteLines("SYSTEM\\NWSposns.dat", lines);
  LoadNwsPositions(st);
  Check(st, "the NWS positions");
  ReadNwsData(st);
  Check(st, "the NWS data");
  SortDxList(st);
  return 0;
}
