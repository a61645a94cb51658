// Fitting the station's picture into a host window: the PC picture fills a
// 4:3 monitor whatever its line count, so it is shown as 640 x 480 (or whole
// multiples of it when the window allows, else the largest 4:3 area that
// fits), centred on black, every window pixel a copy of its nearest picture
// pixel (no blends).
#pragma once

#include <cstdint>

namespace pf {

struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Where the picture goes in a window of `windowW` x `windowH` pixels.
PictureRect FitPicture(int windowW, int windowH);

// Draws the picture (`rgb`: `srcW` x `srcH` pixels, 3 bytes each) into `out`
// (`outW` x `outH` pixels of 0x00RRGGBB, rows `outW` apart) at `dest`, and
// black around it.
void ScalePicture(const uint8_t* rgb, int srcW, int srcH, const PictureRect& dest, uint32_t* out,
                  int outW, int outH);

}  // namespace pf
