// libFuzzer target for map files in both forms: the editor's and the
// station's readers, a write and read back, and the editor drawing and
// editing what was loaded; the same bytes as a USGS line file, a track
// history and a map list. Run with fuzz/fuzz-mapfile.sh.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/mapfile_invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  mapfuzz::CheckMapBytes(bytes);
  mapfuzz::CheckBulkBytes(bytes);
  return 0;
}
