#pragma once
// The few UTF-8 facts the document code needs: validity, Unicode White_Space and lower-casing.
#include <cstddef>
#include <string>
#include <string_view>

namespace zorv::documents {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
// NUL bytes are ordinary characters.
bool is_valid_utf8(std::string_view text);

// Byte length of the White_Space character starting at `pos`, or 0 when the character there is
// not one (or the bytes there are not a well-formed character).
std::size_t whitespace_length_at(std::string_view text, std::size_t pos);

// Byte length of the character starting at `pos` (1 for a byte that does not start a well-formed
// character, so scans always move forward).
std::size_t char_length_at(std::string_view text, std::size_t pos);

// Full Unicode lower-case mapping (so "É" becomes "é" and "İ" becomes "i̇"). Text that is not valid
// UTF-8 is lower-cased in its ASCII letters only.
std::string to_lower_unicode(std::string_view text);

}  // namespace zorv::documents
