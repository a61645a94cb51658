// Command-line map jobs of the editor. Files are host paths here: the editor
// is pointed at them by the user, not by anything received.
#include "editor/maptool.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "mapfiles/mapfile.h"
#include "platform/screen.h"

namespace {

// Reads a whole map file into memory, parses it into a MapFile, and then prints its facts, writes
// it in another form or draws its lines to a PNG. The three jobs share Load, which reports trouble
// on stderr. A job returns 1 when its input cannot be read or its output cannot be written, and 0
// otherwise.
bool ReadHostFile(const std::string& path, std::string& data) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  data = s.str();
  return true;
}

bool Load(const std::string& path, MapFile& map) {
  std::string data;
  if (!ReadHostFile(path, data)) {
    std::fprintf(stderr, "tessel: cannot read %s\n", path.c_str());
    return false;
  }
  // Short or cut files are reported but still count as loaded, so the caller works with whatever
  // was read.
  MapReadReport r = ReadMapFile(data, map);
  if (r.headerShort) std::fprintf(stderr, "tessel: %s: header ends early\n", path.c_str());
  if (r.endMissing) std::fprintf(stderr, "tessel: %s: point section ends early\n", path.c_str());
  if (r.entriesCut || r.featuresCut || r.labelsCut)
    std::fprintf(stderr, "tessel: %s: more than the editor holds; the rest was left out\n",
                 path.c_str());
  return true;
}

}  // namespace

int MapInfo(const std::string& path) {
  MapFile map;
  if (!Load(path, map)) return 1;
  const auto& v = map.header.value;
  // Each feature starts with an x of 0 and so does the end entry, hence the minus one: four zeros
  // mean three features. A map without entries gives -1, which the printout raises to 0.
  int features = static_cast<int>(std::count(map.x.begin(), map.x.end(), 0)) - 1;
  std::printf("%s\n", path.c_str());
  std::printf("  form:      %s\n", map.loadedCompressed ? "compressed" : "ASCII");
  std::printf("  origin:    %.4f N %.4f W, %g pixels per degree\n", v[kHdrOriginLat],
              v[kHdrOriginLon], v[kHdrPixelsPerDegree]);
  std::printf("  centre:    %.4f N %.4f W, range %g miles\n", v[kHdrCentreLat], v[kHdrCentreLon],
              v[kHdrRange]);
  std::printf("  entries:   %zu (%d features)\n", map.x.size(), std::max(features, 0));
  std::printf("  labels:    %zu\n", map.labels.size());
  std::printf("  title:     %s\n", map.featureNames.empty() ? "" : map.featureNames.back().c_str());
  std::printf("  compress:  %s\n", CanCompress(map) ? "fits the compressed form" : "ASCII only");
  return 0;
}

int MapConvert(const std::string& in, const std::string& out, bool compressed) {
  MapFile map;
  if (!Load(in, map)) return 1;
  bool wrote = false;
  std::string text = WriteMapFile(map, compressed, &wrote);
  // Falling back to ASCII is only a notice; the file is still written and the job can return 0.
  if (compressed && !wrote)
    std::fprintf(stderr, "tessel: points beyond the compressed limits; written as ASCII\n");
  // Writing beside the target and renaming at the end keeps an existing output file intact if the
  // write fails.
  std::string tmp = out + ".tmp";
  {
    // The inner block closes the stream before the rename; the flush in the test brings out errors
    // still held in the buffer.
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f || !(f << text) || !f.flush()) {
      std::fprintf(stderr, "tessel: cannot write %s\n", out.c_str());
      std::remove(tmp.c_str());
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), out.c_str()) != 0) {
    std::fprintf(stderr, "tessel: cannot write %s\n", out.c_str());
    std::remove(tmp.c_str());
    return 1;
  }
  return 0;
}

int MapPicture(const std::string& in, const std::string& pngOut) {
  MapFile map;
  if (!Load(in, map)) return 1;
  // Fit the points' extent into the 640x350 picture, keeping their proportions.
  int minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
  for (size_t i = 0; i < map.x.size(); ++i) {
    // A marker's y is a colour, not a position, so it must not widen the extent.
    if (map.x[i] == 0) continue;
    minX = std::min<int>(minX, map.x[i]);
    maxX = std::max<int>(maxX, map.x[i]);
    minY = std::min<int>(minY, map.y[i]);
    maxY = std::max<int>(maxY, map.y[i]);
  }
  pf::Screen screen;
  screen.Clear();
  // Without drawable points minX stays above maxX, and a blank picture is written.
  if (minX <= maxX) {
    // 620 by 330 leaves a 10-pixel margin on each side, and max(1, ...) avoids dividing by zero.
    // An extent of 1000 by 800 gives 0.62 and 0.4125; the smaller one fits both ways.
    double sx = 620.0 / std::max(1, maxX - minX), sy = 330.0 / std::max(1, maxY - minY);
    double s = std::min(sx, sy);
    int colour = 15;
    bool pen = false;
    int px = 0, py = 0;
    for (size_t i = 0; i < map.x.size(); ++i) {
      if (map.x[i] == 0) {
        // Colours outside 1 to 15 are drawn as 15. Lifting the pen keeps the last point of one
        // feature from being joined to the next.
        colour = map.y[i] > 0 && map.y[i] < 16 ? map.y[i] : 15;
        pen = false;
        continue;
      }
      int x = 10 + static_cast<int>((map.x[i] - minX) * s);
      int y = 10 + static_cast<int>((map.y[i] - minY) * s);
      if (pen) screen.Line(px, py, x, y, colour);
      px = x, py = y, pen = true;
    }
  }
  if (!screen.WritePng(pngOut)) {
    std::fprintf(stderr, "tessel: cannot write %s\n", pngOut.c_str());
    return 1;
  }
  return 0;
}
