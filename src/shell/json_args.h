#pragma once
// Reading command arguments out of the page's JSON object, with the argument-error wording
// every command shares:
//   invalid args `KEY` for command `NAME`: command NAME missing required key KEY
//   invalid args `KEY` for command `NAME`: invalid type: integer `5`, expected a string
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace zorv {

// The reader's description of a value of the wrong type, e.g.
// "invalid type: integer `5`, expected a string" or "invalid type: map, expected a boolean".
std::string json_type_mismatch(const nlohmann::json& found, const std::string& expected);

std::string argument_error(const std::string& command, const std::string& key, const std::string& reason);
std::string missing_key_error(const std::string& command, const std::string& key);

// Reads args[key] as a string. On failure returns nullopt and sets `error` to the full argument error.
std::optional<std::string> read_string_arg(const nlohmann::json& args, const std::string& command,
                                           const std::string& key, std::string& error);

}  // namespace zorv
