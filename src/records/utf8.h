#pragma once
// UTF-8 helpers for texts that must be well-formed before we keep or return them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zorv::records {

// Decodes one well-formed UTF-8 sequence at text[pos] (no overlong forms, no surrogates, at most
// U+10FFFF). On success returns the code point and sets `length` to its byte count.
std::optional<char32_t> decode_utf8_at(std::string_view text, std::size_t pos, std::size_t& length);

bool is_valid_utf8(std::string_view text);

}  // namespace zorv::records
