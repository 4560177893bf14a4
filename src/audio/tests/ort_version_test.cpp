#include "audio/vad/ort_version.h"

#include <gtest/gtest.h>

namespace zorv::audio {
namespace {

TEST(OrtVersion, RequestsTheLibrarysOwnApiVersion) {
  const struct {
    const char* version;
    std::optional<std::uint32_t> api;
    const char* error;
  } cases[] = {
      {"1.31.1", 31, ""},
      {"1.10.0", 10, ""},
      {"1.9.0", std::nullopt, "ONNX Runtime 1.9.0 is too old; the voice model needs 1.10 or later"},
      {"2.0.0", std::nullopt, "unsupported ONNX Runtime version \"2.0.0\""},
      {"", std::nullopt, "unsupported ONNX Runtime version \"\""},
      {"1", std::nullopt, "unsupported ONNX Runtime version \"1\""},
  };
  for (const auto& c : cases) {
    const auto api = ort_api_version_for(c.version);
    EXPECT_EQ(api ? std::optional<std::uint32_t>(api.value()) : std::nullopt, c.api) << c.version;
    EXPECT_EQ(api.error(), c.error) << c.version;
  }
}

}  // namespace
}  // namespace zorv::audio
