#pragma once
#include <string>

#include "screen/image.h"
#include "shell/result.h"

namespace zorv::screen {

struct EncodedPicture {
  std::string data_url;  // "data:image/jpeg;base64,..."
  uint32_t width = 0;
  uint32_t height = 0;
};

// The size a picture is sent at: unchanged when its longer side is at most 1600, otherwise
// fitted into 1600x1600 keeping the aspect ratio (rounded, at least 1 per side).
Size scaled_size(uint32_t width, uint32_t height);

// Downscaled (triangle filter), alpha dropped, JPEG quality 80. On failure the error is the
// complete message for the page ("图片编码失败：" + the encoder's description).
Result<EncodedPicture> encode_screenshot(const RgbaImage& image);

}  // namespace zorv::screen
