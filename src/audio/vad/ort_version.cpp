#include "audio/vad/ort_version.h"

#include <charconv>

namespace zorv::audio {

namespace {
// The model uses ONNX opset 15, which ONNX Runtime runs from 1.10 on.
constexpr std::uint32_t kMinimumMinor = 10;
}  // namespace

Result<std::uint32_t> ort_api_version_for(std::string_view version) {
  const char* end = version.data() + version.size();
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  auto parsed = std::from_chars(version.data(), end, major);
  bool ok = parsed.ec == std::errc() && parsed.ptr != end && *parsed.ptr == '.';
  if (ok) {
    parsed = std::from_chars(parsed.ptr + 1, end, minor);
    ok = parsed.ec == std::errc();
  }
  if (!ok || major != 1) {
    return fail("unsupported ONNX Runtime version \"" + std::string(version) + "\"");
  }
  if (minor < kMinimumMinor) {
    return fail("ONNX Runtime " + std::string(version) + " is too old; the voice model needs 1." +
                std::to_string(kMinimumMinor) + " or later");
  }
  return minor;
}

}  // namespace zorv::audio
