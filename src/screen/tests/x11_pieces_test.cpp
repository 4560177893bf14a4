// Pieces of the X11 adapter that need no server: title text and pixel conversion.
#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <vector>

#include "screen/x11_image.h"
#include "screen/x11_properties.h"

namespace zorv::screen {
namespace {

// Title validity is the shared UTF-8 check, tested with it.
TEST(TitleText, Latin1IsConverted) { EXPECT_EQ(latin1_to_utf8("Caf\xE9 \xFF"), "Café ÿ"); }

// An image in client memory laid out as the server would send it.
struct ClientImage {
  std::vector<uint32_t> words;
  XImage image{};

  ClientImage(int width, int height, int depth, int bits_per_pixel, std::vector<uint32_t> data)
      : words(std::move(data)) {
    image.width = width;
    image.height = height;
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(words.data());
    image.byte_order = LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    image.depth = depth;
    image.bits_per_pixel = bits_per_pixel;
    image.bytes_per_line = int(words.size() * 4 / height);
    EXPECT_NE(XInitImage(&image), 0);
  }
};

TEST(PixelConversion, ReadsChannelsThroughTheVisualsMasks) {
  // 2x1, 32 bits per pixel, 0x00RRGGBB (the usual TrueColor layout, read directly).
  ClientImage wide(2, 1, 24, 32, {0x00112233, 0xFFA0B0C0});
  const RgbaImage rgb = rgba_from_ximage(&wide.image, {0xFF0000, 0xFF00, 0xFF});
  EXPECT_EQ(rgb.pixels, (std::vector<uint8_t>{0x11, 0x22, 0x33, 255, 0xA0, 0xB0, 0xC0, 255}));

  // Same bits read as BGR: the masks, not the layout, decide.
  const RgbaImage bgr = rgba_from_ximage(&wide.image, {0xFF, 0xFF00, 0xFF0000});
  EXPECT_EQ(bgr.pixels, (std::vector<uint8_t>{0x33, 0x22, 0x11, 255, 0xC0, 0xB0, 0xA0, 255}));

  // 16-bit 5-6-5: full channels widen to 255, others scale.
  ClientImage narrow(2, 1, 16, 16, {0xF800u | (0x07E0u << 16)});
  const RgbaImage rgb565 = rgba_from_ximage(&narrow.image, {0xF800, 0x07E0, 0x001F});
  EXPECT_EQ(rgb565.pixels, (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255}));
}

}  // namespace
}  // namespace zorv::screen
