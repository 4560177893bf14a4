#pragma once
// The outcome of one command body: a JSON value for the page, or one message string.
// Bodies never throw across the command boundary; they return one of these.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace zorv {

struct CommandResult {
  bool ok = true;
  nlohmann::json value;  // the reply when ok (null for commands without a result)
  std::string error;     // the message when !ok

  static CommandResult success(nlohmann::json v = nullptr) { return {true, std::move(v), {}}; }
  static CommandResult failure(std::string message) { return {false, nullptr, std::move(message)}; }
};

}  // namespace zorv
