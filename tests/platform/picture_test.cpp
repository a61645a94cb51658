// Fitting the picture into the window: the 4:3 shape kept, whole multiples
// of 640 x 480 where the window allows, and no blended pixels.
#include <gtest/gtest.h>

#include <vector>

#include "platform/picture.h"

namespace {

TEST(Picture, FitKeepsTheShapeAndWholeSteps) {
  struct Case {
    int w, h;
    pf::PictureRect want;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {960, 720, {160, 120, 640, 480}},    // one whole step, centred
      {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {320, 60, 1280, 960}},  // wide window: black bars both ways
      {400, 300, {0, 0, 400, 300}},        // smaller than one step: the largest 4:3 area
      {400, 600, {0, 150, 400, 300}},
  };
  for (const Case& c : cases) {
    pf::PictureRect r = pf::FitPicture(c.w, c.h);
    EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h;
  }
}

// A checkerboard of two colours is the hardest case for blending.
std::vector<uint8_t> Checkerboard(int w, int h) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      const bool on = (x + y) % 2;
      p[0] = on ? 0xFF : 0x00;
      p[1] = on ? 0xFF : 0xAA;
      p[2] = on ? 0x55 : 0x00;
    }
  return rgb;
}

TEST(Picture, ScalingCopiesPixelsAndNeverBlends) {
  for (int srcH : {350, 200, 480}) {
    const std::vector<uint8_t> rgb = Checkerboard(640, srcH);
    for (auto [w, h] : {std::pair{1280, 960}, std::pair{1000, 700}, std::pair{500, 400}}) {
      std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0x123456);
      const pf::PictureRect r = pf::FitPicture(w, h);
      pf::ScalePicture(rgb.data(), 640, srcH, r, out.data(), w, h);
      size_t blends = 0;
      for (uint32_t c : out) blends += c != 0x000000 && c != 0xFFFF55 && c != 0x00AA00;
      EXPECT_EQ(blends, 0u) << w << "x" << h << " from 640x" << srcH;
      if (r.x > 0 || r.y > 0) {
        EXPECT_EQ(out[0], 0u) << "black around the picture";
      }
    }
  }
  // A 640 x 480 picture in a 1280 x 960 window: every pixel exactly doubled.
  const std::vector<uint8_t> rgb = Checkerboard(640, 480);
  std::vector<uint32_t> out(1280 * 960);
  pf::ScalePicture(rgb.data(), 640, 480, pf::FitPicture(1280, 960), out.data(), 1280, 960);
  for (int y = 0; y < 960; y += 37)
    for (int x = 0; x < 1280; x += 13) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y / 2) * 640 + x / 2) * 3];
      const uint32_t want = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
      ASSERT_EQ(out[static_cast<size_t>(y) * 1280 + x], want) << x << "," << y;
    }
}

}  // namespace
