#pragma once
// Test helper: unpacks the data URL a capture returns.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorv::screen::testing {

struct DecodedJpeg {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  const uint8_t* pixel(int x, int y) const { return rgb.data() + (size_t(y) * width + x) * 3; }
};

// nullopt unless `data_url` is "data:image/jpeg;base64," + padded standard Base64 of a JPEG.
std::optional<DecodedJpeg> decode_jpeg_data_url(const std::string& data_url);

}  // namespace zorv::screen::testing
