#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace zorv {
// RFC 4648 base64 with "+" "/" and "=" padding, no line breaks.
std::string base64_encode(std::span<const std::uint8_t> bytes);
}  // namespace zorv
