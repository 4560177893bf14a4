/*
 * Turns a data URL back into RGB pixels: the prefix is cut off, a strict Base64 decoder yields the
 * bytes, and TurboJPEG unpacks them. The header is read before the pixels because its size sets
 * how large the buffer must be. A failed step ends in nullopt, which tests assert on first.
 */
#include "jpeg_check.h"

#include <turbojpeg.h>

namespace zorv::screen::testing {

namespace {

std::optional<std::string> decode_base64(const std::string& text) {
  if (text.size() % 4 != 0) return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      if (c == '=' && last && k >= 2) {
        v[k] = 0;
        ++pad;
      } else if (pad > 0 || (v[k] = value(c)) < 0) {
        return std::nullopt;
      }
    }
    // Four six-bit values make 24 bits, and padding decides how many bytes count. "Zg==" gives 25,
    // 32, 0, 0, whose top byte is 102, 'f'; pad is 2, so the other two are dropped.
    const uint32_t n = uint32_t(v[0]) << 18 | uint32_t(v[1]) << 12 | uint32_t(v[2]) << 6 | uint32_t(v[3]);
    out += char(n >> 16);
    if (pad < 2) out += char(n >> 8);
    if (pad < 1) out += char(n);
  }
  return out;
}

}  // namespace

std::optional<DecodedJpeg> decode_jpeg_data_url(const std::string& data_url) {
  const std::string prefix = "data:image/jpeg;base64,";
  if (data_url.rfind(prefix, 0) != 0) return std::nullopt;
  const auto bytes = decode_base64(data_url.substr(prefix.size()));
  if (!bytes) return std::nullopt;
  tjhandle handle = tjInitDecompress();
  DecodedJpeg out;
  int subsampling = 0, colorspace = 0;
  auto* jpeg = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes->data()));
  bool ok = tjDecompressHeader3(handle, jpeg, bytes->size(), &out.width, &out.height, &subsampling, &colorspace) == 0;
  if (ok) {
    out.rgb.resize(size_t(out.width) * out.height * 3);
    // The pitch of width * 3 leaves no gap between rows, as pixel() expects.
    ok = tjDecompress2(handle, jpeg, bytes->size(), out.rgb.data(), out.width, out.width * 3, out.height, TJPF_RGB,
                       0) == 0;
  }
  tjDestroy(handle);
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace zorv::screen::testing
