#pragma once
// Icon images as StatusNotifier hosts want them: 32-bit ARGB pixels in network byte order.
#include <cstdint>
#include <vector>

namespace zorv::shell {

// `rgba` holds `height` rows of `width` RGBA pixels, each row `rowstride` bytes long.
std::vector<std::uint8_t> rgba_to_argb(const std::uint8_t* rgba, int width, int height, int rowstride);

}  // namespace zorv::shell
