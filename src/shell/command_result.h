#pragma once
// The outcome of one command body: a JSON value for the page, or one message string.
// Bodies never throw across the command boundary; they return one of these:
//   return CommandResult(text);   return CommandResult(nullptr);   return fail("Invalid date: " + date);
// The value keeps its keys in the order they were written, so a result whose key order is
// fixed (capture_screen's {dataUrl, width, height, source, title}) reaches the page that way.
#include <nlohmann/json.hpp>
#include <string>

#include "shell/result.h"

namespace zorv {

using CommandResult = Result<nlohmann::ordered_json>;

// The text the bridge hands the page for one reply: {"ok":true,"value":...} or
// {"ok":false,"error":"..."}. A value that cannot be written as JSON (text that is not UTF-8)
// becomes a failure carrying the writer's description.
std::string reply_envelope(const CommandResult& result);

}  // namespace zorv
