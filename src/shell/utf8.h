#pragma once
// UTF-8 facts shared by every area: decoding, validity and Unicode White_Space. Only well-formed
// UTF-8 counts (no overlong forms, no surrogates, nothing above U+10FFFF); NUL bytes are ordinary
// characters.
#include <cstddef>
#include <optional>
#include <string_view>

namespace zorv {

// Decodes one well-formed UTF-8 sequence at text[pos]. On success returns the code point and sets
// `length` to its byte count; otherwise (also when pos is at or past the end) leaves `length` alone.
std::optional<char32_t> decode_utf8_at(std::string_view text, std::size_t pos, std::size_t& length);

bool is_valid_utf8(std::string_view text);

// The Unicode White_Space property.
bool is_unicode_white_space(char32_t c);

// Byte length of the White_Space character starting at `pos`, or 0 when the character there is
// not one (or the bytes there are not a well-formed character).
std::size_t whitespace_length_at(std::string_view text, std::size_t pos);

// Byte length of the character starting at `pos` (1 for a byte that does not start a well-formed
// character, so scans always move forward).
std::size_t char_length_at(std::string_view text, std::size_t pos);

}  // namespace zorv
