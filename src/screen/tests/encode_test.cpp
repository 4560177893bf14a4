// Blank test, downscaling rule and the JPEG data URL.
#include <gtest/gtest.h>

#include "jpeg_check.h"
#include "screen/blank_test.h"
#include "screen/encode_screenshot.h"
#include "shell/base64.h"

namespace zorv::screen {
namespace {

using testing::decode_jpeg_data_url;

// Alpha is set to 255 so that the picture is opaque. The pixels lie row by row, four bytes each,
// with no padding between rows, and at() relies on that layout.
RgbaImage filled(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b) {
  RgbaImage image{width, height, std::vector<uint8_t>(size_t{width} * height * 4)};
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    image.pixels[i] = r;
    image.pixels[i + 1] = g;
    image.pixels[i + 2] = b;
    image.pixels[i + 3] = 255;
  }
  return image;
}

// Gives the first of the pixel's four channel bytes. Nothing checks the range, so x and y must lie
// inside the picture. In a 50x50 picture (10, 10) is byte (10 * 50 + 10) * 4 = 2040.
uint8_t* at(RgbaImage& image, uint32_t x, uint32_t y) {
  return image.pixels.data() + (size_t{y} * image.width + x) * 4;
}

TEST(BlankTest, ComparesSampledPixelsWithTheTopLeftOneWithinThree) {
  struct Case {
    const char* name;
    uint32_t width, height;
    uint32_t x, y;       // pixel changed
    int channel, delta;  // channel 3 is alpha
    bool blank;
  };
  // A 50x50 row changes one pixel by 3 or 4 to pin the limit from both sides. In the 800x900 rows
  // 796 = 199 * 4 and 896 = 224 * 4 fall on the grid, while 2 and 3 are no multiples of 4.
  const Case cases[] = {
      {"uniform", 50, 50, 0, 0, 0, 0, true},
      {"off by 3 up", 50, 50, 10, 10, 0, 3, true},
      {"off by 3 down", 50, 50, 10, 10, 2, -3, true},
      {"off by 4 in green", 50, 50, 10, 10, 1, 4, false},
      {"off by 4 in blue, last pixel", 50, 50, 49, 49, 2, -4, false},
      {"alpha is ignored", 50, 50, 10, 10, 3, 100, true},
      // 800x900: step 4 on both axes, so (2, 3) is never looked at and (796, 896) is.
      {"unsampled pixel", 800, 900, 2, 3, 0, 80, true},
      {"sampled pixel", 800, 900, 796, 896, 0, 80, false},
      {"last sampled column of a 399-step grid", 399, 10, 398, 9, 0, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RgbaImage image = filled(c.width, c.height, 100, 100, 100);
    // The sum runs from 96 to 200 in these rows, so the cast to a byte never wraps. It is built on
    // 100 for alpha too, where it turns 255 into 200.
    at(image, c.x, c.y)[c.channel] = static_cast<uint8_t>(100 + c.delta);
    EXPECT_EQ(is_blank_image(image), c.blank);
  }
}

// With either side zero there is no top-left pixel to compare with, so the answer must come
// without reading the empty buffer.
TEST(BlankTest, EmptyPictureIsBlank) {
  EXPECT_TRUE(is_blank_image(RgbaImage{0, 10, {}}));
  EXPECT_TRUE(is_blank_image(RgbaImage{10, 0, {}}));
}

// The shorter side is scaled by the same ratio, rounded and kept at 1 or more, and small pictures
// are not enlarged. 1200x1601 gives 1200 * 1600 / 1601 = 1199.25, so 1199; 20000x3 gives 0.24,
// which is raised to 1.
TEST(ScaledSize, FitsTheLongerSideInto1600) {
  struct Case {
    uint32_t w, h, out_w, out_h;
  };
  const Case cases[] = {
      {3840, 2160, 1600, 900},  {1600, 1200, 1600, 1200}, {1601, 1, 1600, 1},       {1, 1601, 1, 1600},
      {1200, 1601, 1199, 1600}, {20000, 3, 1600, 1},      {3200, 1601, 1600, 801},  // 800.5 rounds up
      {640, 480, 640, 480},     {1600, 1600, 1600, 1600}, {1601, 1601, 1600, 1600},
  };
  for (const Case& c : cases) {
    const Size size = scaled_size(c.w, c.h);
    EXPECT_EQ(size.width, c.out_w) << c.w << "x" << c.h;
    EXPECT_EQ(size.height, c.out_h) << c.w << "x" << c.h;
  }
}

TEST(EncodeScreenshot, DownscalesAndEncodesAJpegDataUrl) {
  const auto picture = encode_screenshot(filled(3840, 2160, 10, 20, 30));
  ASSERT_TRUE(picture) << picture.error();
  EXPECT_EQ(picture.value().width, 1600u);
  EXPECT_EQ(picture.value().height, 900u);
  const auto jpeg = decode_jpeg_data_url(picture.value().data_url);
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->width, 1600);
  EXPECT_EQ(jpeg->height, 900);
}

// 64x48 is below the size limit, so no scaling takes part. Red and blue are 180 apart, so swapped
// channels would miss by far more than the 6 allowed for JPEG loss.
TEST(EncodeScreenshot, KeepsColoursInRgbOrder) {
  const auto picture = encode_screenshot(filled(64, 48, 220, 30, 40));
  ASSERT_TRUE(picture);
  const auto jpeg = decode_jpeg_data_url(picture.value().data_url);
  ASSERT_TRUE(jpeg);
  const uint8_t* p = jpeg->pixel(32, 24);
  EXPECT_NEAR(p[0], 220, 6);
  EXPECT_NEAR(p[1], 30, 6);
  EXPECT_NEAR(p[2], 40, 6);
}

TEST(EncodeScreenshot, DownscalingAveragesNeighboursRatherThanPickingOne) {
  // One-pixel black and white columns halved: a filter blends them to grey, picking would not.
  RgbaImage stripes = filled(3200, 16, 0, 0, 0);
  for (uint32_t y = 0; y < 16; ++y) {
    // Only the colour bytes of the odd columns change; alpha stays at 255 from filled().
    for (uint32_t x = 1; x < 3200; x += 2) at(stripes, x, y)[0] = at(stripes, x, y)[1] = at(stripes, x, y)[2] = 255;
  }
  const auto picture = encode_screenshot(stripes);
  ASSERT_TRUE(picture);
  const auto jpeg = decode_jpeg_data_url(picture.value().data_url);
  ASSERT_TRUE(jpeg);
  ASSERT_EQ(jpeg->width, 1600);
  ASSERT_EQ(jpeg->height, 8);
  // Each output pixel covers one black and one white column, so the average is 127.5, while
  // picking would give 0 or 255. The tolerance of 12 leaves room for the filter and JPEG loss.
  for (int x : {100, 801, 1500}) EXPECT_NEAR(jpeg->pixel(x, 4)[0], 128, 12) << x;
}

TEST(EncodeScreenshot, PictureWithoutPixelsIsAnEncodingFailure) {
  const auto picture = encode_screenshot(RgbaImage{0, 0, {}});
  ASSERT_FALSE(picture);
  // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
  // detail after it free.
  EXPECT_EQ(picture.error().rfind("图片编码失败：", 0), 0u);
}

TEST(Base64, MatchesTheStandardVectors) {
  // The plain texts of 0 to 6 letters go through each padding length. The last row has bytes above
  // 127 and six-bit values 63, 63, 59 and 61, which reach the '/' end of the alphabet.
  const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"},
                                                       {"\xff\xfe\xfd", "//79"}};
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(base64_encode({reinterpret_cast<const uint8_t*>(plain.data()), plain.size()}), encoded);
  }
}

}  // namespace
}  // namespace zorv::screen
