#include "screen/x11_image.h"

#include <X11/Xutil.h>

#include <bit>

namespace zorv::screen {

namespace {

// Extracts one channel of a pixel as 8 bits, whatever the channel's width.
struct Channel {
  explicit Channel(unsigned long mask)
      : mask(mask), shift(mask ? std::countr_zero(mask) : 0), max(mask ? mask >> shift : 1) {}
  uint8_t operator()(unsigned long pixel) const { return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / max); }
  unsigned long mask;
  int shift;
  unsigned long max;
};

}  // namespace

RgbaImage rgba_from_ximage(XImage* image, const ChannelMasks& masks) {
  RgbaImage out;
  out.width = static_cast<uint32_t>(image->width);
  out.height = static_cast<uint32_t>(image->height);
  out.pixels.resize(size_t{out.width} * out.height * 4);
  uint8_t* dst = out.pixels.data();

  // The usual case, 32 bits per pixel as 0x00RRGGBB in the host's byte order, read directly.
  const bool host_lsb = std::endian::native == std::endian::little;
  if (image->bits_per_pixel == 32 && masks.red == 0xFF0000 && masks.green == 0xFF00 && masks.blue == 0xFF &&
      (image->byte_order == LSBFirst) == host_lsb) {
    for (uint32_t y = 0; y < out.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(image->data + size_t{y} * image->bytes_per_line);
      for (uint32_t x = 0; x < out.width; ++x, dst += 4) {
        const uint32_t p = row[x];
        dst[0] = static_cast<uint8_t>(p >> 16);
        dst[1] = static_cast<uint8_t>(p >> 8);
        dst[2] = static_cast<uint8_t>(p);
        dst[3] = 255;
      }
    }
    return out;
  }

  const Channel red(masks.red), green(masks.green), blue(masks.blue);
  for (uint32_t y = 0; y < out.height; ++y) {
    for (uint32_t x = 0; x < out.width; ++x, dst += 4) {
      const unsigned long p = XGetPixel(image, static_cast<int>(x), static_cast<int>(y));
      dst[0] = red(p);
      dst[1] = green(p);
      dst[2] = blue(p);
      dst[3] = 255;
    }
  }
  return out;
}

}  // namespace zorv::screen
