#include "screen/encode_screenshot.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STBIR_STATIC  // keep the resizer private to this file
#include <stb_image_resize.h>

#include "shell/base64.h"
#include "shell/lazy_library.h"

namespace zorv::screen {

namespace {

// Opened on the first screenshot, not at start-up.
LazyLibrary& jpeg_library() {
  static LazyLibrary library("libturbojpeg.so.0");
  return library;
}
#define TJ(name) ZORV_LAZY(jpeg_library, name)

constexpr uint32_t kMaxSide = 1600;
constexpr int kJpegQuality = 80;
const std::string kEncodeFailed = "图片编码失败：";

std::vector<uint8_t> drop_alpha(const RgbaImage& image) {
  const size_t count = size_t{image.width} * image.height;
  std::vector<uint8_t> rgb(count * 3);
  const uint8_t* src = image.pixels.data();
  for (size_t i = 0; i < count; ++i) {
    rgb[i * 3] = src[i * 4];
    rgb[i * 3 + 1] = src[i * 4 + 1];
    rgb[i * 3 + 2] = src[i * 4 + 2];
  }
  return rgb;
}

struct TjHandleCloser {
  void operator()(void* handle) const { TJ(tjDestroy)(handle); }
};

}  // namespace

Size scaled_size(uint32_t width, uint32_t height) {
  if (std::max(width, height) <= kMaxSide) return {width, height};
  const double scale = std::min(double{kMaxSide} / width, double{kMaxSide} / height);
  auto side = [scale](uint32_t v) { return std::max<uint32_t>(1, static_cast<uint32_t>(std::round(v * scale))); };
  return {side(width), side(height)};
}

Result<EncodedPicture> encode_screenshot(const RgbaImage& image) {
  if (image.width == 0 || image.height == 0) return fail(kEncodeFailed + "the picture is empty");
  if (image.width > uint32_t{std::numeric_limits<int>::max()} / 4 ||
      image.height > uint32_t{std::numeric_limits<int>::max()} ||
      image.pixels.size() != size_t{image.width} * image.height * 4) {
    return fail(kEncodeFailed + "the picture's size does not match its pixels");
  }

  // Without an alpha channel in the filter each channel is resampled on its own, so dropping
  // alpha first gives the same picture as resizing RGBA and converting afterwards, with less work.
  std::vector<uint8_t> rgb = drop_alpha(image);
  const Size out = scaled_size(image.width, image.height);
  if (out.width != image.width || out.height != image.height) {
    std::vector<uint8_t> resized(size_t{out.width} * out.height * 3);
    const int done = stbir_resize_uint8_generic(rgb.data(), int(image.width), int(image.height), int(image.width * 3),
                                                resized.data(), int(out.width), int(out.height), int(out.width * 3), 3,
                                                STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE,
                                                STBIR_COLORSPACE_LINEAR, nullptr);
    if (!done) return fail(kEncodeFailed + "resizing failed");
    rgb = std::move(resized);
  }

  if (auto opened = jpeg_library().open(); !opened) return fail(kEncodeFailed + opened.error());
  std::unique_ptr<void, TjHandleCloser> compressor(TJ(tjInitCompress)());
  if (!compressor) return fail(kEncodeFailed + TJ(tjGetErrorStr2)(nullptr));
  unsigned char* jpeg = nullptr;
  unsigned long jpeg_size = 0;
  if (TJ(tjCompress2)(compressor.get(), rgb.data(), int(out.width), int(out.width * 3), int(out.height), TJPF_RGB,
                      &jpeg, &jpeg_size, TJSAMP_420, kJpegQuality, 0) != 0) {
    std::string why = TJ(tjGetErrorStr2)(compressor.get());
    TJ(tjFree)(jpeg);
    return fail(kEncodeFailed + why);
  }
  EncodedPicture picture{"data:image/jpeg;base64," + base64_encode({jpeg, static_cast<size_t>(jpeg_size)}), out.width,
                         out.height};
  TJ(tjFree)(jpeg);
  return (std::move(picture));
}

}  // namespace zorv::screen
