// Every kept map-file case (seeds and inputs the fuzzer once failed on) must
// satisfy the map-file invariants: both readers, a round trip, and the
// editor drawing and editing what it loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/mapfile_invariants.h"

TEST(MapFileCases, EveryKeptCaseHoldsTheInvariants) {
  std::filesystem::path dir = std::filesystem::path(VEMO_SOURCE_DIR) / "tests/editor/mapfile_cases";
  int cases = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream f(e.path(), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    SCOPED_TRACE(e.path().filename().string());
    mapfuzz::CheckMapBytes(s.str());
    mapfuzz::CheckBulkBytes(s.str());
    ++cases;
  }
  EXPECT_GE(cases, 5);
}
