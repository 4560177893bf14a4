#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace zorv::screen {

// Standard Base64 (RFC 4648 alphabet, "=" padding).
std::string base64_encode(const uint8_t* data, size_t size);

}  // namespace zorv::screen
