#include "screen/blank_test.h"

#include <algorithm>
#include <cstdlib>

namespace zorv::screen {

namespace {
constexpr uint32_t kGrid = 200;
constexpr int kTolerance = 3;
}  // namespace

bool is_blank_image(const RgbaImage& image) {
  if (image.width == 0 || image.height == 0) return true;
  const uint32_t step_x = std::max<uint32_t>(1, image.width / kGrid);
  const uint32_t step_y = std::max<uint32_t>(1, image.height / kGrid);
  const uint8_t* ref = image.pixels.data();
  for (uint32_t y = 0; y < image.height; y += step_y) {
    const uint8_t* row = image.pixels.data() + size_t{y} * image.width * 4;
    for (uint32_t x = 0; x < image.width; x += step_x) {
      const uint8_t* p = row + size_t{x} * 4;
      for (int c = 0; c < 3; ++c) {
        if (std::abs(int{p[c]} - int{ref[c]}) > kTolerance) return false;
      }
    }
  }
  return true;
}

}  // namespace zorv::screen
