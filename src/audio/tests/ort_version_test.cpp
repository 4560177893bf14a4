#include "audio/vad/ort_version.h"

#include <gtest/gtest.h>

#include "audio/vad/ort_library.h"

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

TEST(OrtLibrary, AMissingLibraryIsAFailureThatNamesIt) {
  const auto base = ort::ort_api_base_from("libzorv-no-such-runtime.so.1");
  ASSERT_FALSE(base);
  EXPECT_NE(base.error().find("ONNX Runtime could not be loaded"), std::string::npos) << base.error();
  EXPECT_NE(base.error().find("libzorv-no-such-runtime.so.1"), std::string::npos) << base.error();
}

}  // namespace
}  // namespace zorv::audio
