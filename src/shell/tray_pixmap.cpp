/*
 * Copies pixels row by row into a tightly packed ARGB array.
 */
#include "tray_pixmap.h"

namespace zorv::shell {

std::vector<std::uint8_t> rgba_to_argb(const std::uint8_t* rgba, int width, int height, int rowstride) {
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    // Rows may end in padding, so each start comes from rowstride, not width * 4.
    const std::uint8_t* row = rgba + static_cast<std::ptrdiff_t>(y) * rowstride;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = row + x * 4;
      out.insert(out.end(), {p[3], p[0], p[1], p[2]});
    }
  }
  return out;
}

}  // namespace zorv::shell
