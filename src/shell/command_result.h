#pragma once
// The outcome of one command body: a JSON value for the page, or one message string.
// Bodies never throw across the command boundary; they return one of these.
// The value keeps its keys in the order they were written, so a result whose key order is
// fixed (capture_screen's {dataUrl, width, height, source, title}) reaches the page that way.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace zorv {

struct CommandResult {
  bool ok = true;
  nlohmann::ordered_json value;  // the reply when ok (null for commands without a result)
  std::string error;             // the message when !ok

  static CommandResult success(nlohmann::ordered_json v = nullptr) { return {true, std::move(v), {}}; }
  static CommandResult failure(std::string message) { return {false, nullptr, std::move(message)}; }
};

// The text the bridge hands the page for one reply: {"ok":true,"value":...} or
// {"ok":false,"error":"..."}. A value that cannot be written as JSON (text that is not UTF-8)
// becomes a failure carrying the writer's description.
std::string reply_envelope(const CommandResult& result);

}  // namespace zorv
