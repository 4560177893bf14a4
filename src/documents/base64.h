#pragma once
// Strict standard Base64 (RFC 4648 alphabet with "+" and "/"): "=" padding is required so the
// length is a multiple of 4, no whitespace is allowed, and the unused bits of the last character
// must be zero, so every byte string has exactly one accepted spelling.
#include <string>
#include <string_view>

#include "shell/result.h"

namespace zorv::documents {

// The decoded bytes; fails when `text` is not canonical standard Base64. "" decodes to "".
Result<std::string> decode_base64_strict(std::string_view text);

}  // namespace zorv::documents
