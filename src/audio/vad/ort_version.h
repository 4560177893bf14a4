#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/result.h"

namespace zorv::audio {

// The ONNX Runtime API version to request from a library reporting `version` (e.g. "1.31.1"):
// 1.x releases provide API version x. std::nullopt, with error set, when the library is not a 1.x
// release or is older than the voice model needs.
Result<std::uint32_t> ort_api_version_for(std::string_view version);

}  // namespace zorv::audio
