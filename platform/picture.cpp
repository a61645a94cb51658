// Nearest-neighbour fitting of the picture into the window.
#include "platform/picture.h"

#include <algorithm>
#include <vector>

namespace pf {

PictureRect FitPicture(int windowW, int windowH) {
  PictureRect r;
  if (windowW <= 0 || windowH <= 0) return r;
  // Integer division makes k the largest whole multiple that fits both ways: 1300 x 1000 gives
  // min(2, 2) = 2, so 1280 x 960. It is 0 when either side is too small.
  const int k = std::min(windowW / 640, windowH / 480);
  if (k >= 1) {
    r.w = 640 * k;
    r.h = 480 * k;
  } else if (windowW * 3 <= windowH * 4) {
    // Width is the limit here: a 600 x 800 window gives 600 x 450, placed at y = 175.
    r.w = windowW;
    r.h = windowW * 3 / 4;
  } else {
    r.h = windowH;
    r.w = windowH * 4 / 3;
  }
  r.x = (windowW - r.w) / 2;
  r.y = (windowH - r.h) / 2;
  return r;
}

void ScalePicture(const uint8_t* rgb, int srcW, int srcH, const PictureRect& dest, uint32_t* out,
                  int outW, int outH) {
  // Clearing comes before the early return, so an empty picture or rectangle still leaves a black
  // window.
  std::fill(out, out + static_cast<size_t>(outW) * outH, 0u);
  if (srcW <= 0 || srcH <= 0 || dest.w <= 0 || dest.h <= 0) return;
  // The source column of every window column, worked out once.
  std::vector<int> column(static_cast<size_t>(dest.w));
  // The product is taken in 64 bits so it cannot overflow; x < dest.w keeps the result below srcW.
  for (int x = 0; x < dest.w; ++x) column[x] = static_cast<int>(static_cast<int64_t>(x) * srcW / dest.w);
  int lastSource = -1;
  const uint32_t* lastRow = nullptr;
  for (int y = 0; y < dest.h; ++y) {
    const int oy = dest.y + y;
    if (oy < 0 || oy >= outH) continue;
    uint32_t* row = out + static_cast<size_t>(oy) * outW;
    // Enlarging repeats rows: 350 lines shown on 480 map y = 0 and y = 1 both to source row 0.
    const int sy = static_cast<int>(static_cast<int64_t>(y) * srcH / dest.h);
    if (sy == lastSource && lastRow) {
      // The same picture row again: copy the window row just made.
      std::copy(lastRow + std::max(dest.x, 0), lastRow + std::min(dest.x + dest.w, outW),
                row + std::max(dest.x, 0));
      continue;
    }
    const uint8_t* src = rgb + static_cast<size_t>(sy) * srcW * 3;
    for (int x = 0; x < dest.w; ++x) {
      const int ox = dest.x + x;
      if (ox < 0 || ox >= outW) continue;
      const uint8_t* p = src + column[x] * 3;
      row[ox] = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    lastSource = sy;
    lastRow = row;
  }
}

}  // namespace pf
