#pragma once
// Strict check that a text is exactly one JSON value, for texts we store without re-serialising.
#include <string_view>

namespace zorv::records {

// Arrays and objects may nest this deep; one more level is refused.
inline constexpr int kMaxJsonDepth = 127;

// True when `text` is one JSON value of any kind (RFC 8259), optionally surrounded by JSON
// whitespace (space, tab, line feed, carriage return) and followed by nothing else.
// Refused besides syntax errors: invalid UTF-8, a byte-order mark, a \u escape that leaves a
// UTF-16 surrogate unpaired, and nesting deeper than kMaxJsonDepth.
bool is_single_json_value(std::string_view text);

}  // namespace zorv::records
