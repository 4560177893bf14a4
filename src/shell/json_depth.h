#pragma once
// Guards against JSON nested so deeply that copying, writing or destroying it would exhaust the
// stack. The check is a plain scan over the text, run before anything parses or walks it.
#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/result.h"

namespace zorv {

// How deep the page's calls and the files the program reads back may nest arrays and objects.
inline constexpr std::size_t kMaxJsonNesting = 256;

// True when no array or object in `text` is nested deeper than `limit` levels (brackets inside
// strings do not count). Text that is not JSON at all passes: the parser refuses it next.
bool json_nesting_within(std::string_view text, std::size_t limit = kMaxJsonNesting);

// Parses `text` as one JSON value nested at most kMaxJsonNesting deep, with the parser's own
// description, or "nested deeper than 256 levels", on failure.
Result<nlohmann::json> parse_bounded_json(std::string_view text);

}  // namespace zorv
