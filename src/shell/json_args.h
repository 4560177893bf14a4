#pragma once
// Reading command arguments out of the page's JSON object, with the argument-error wording
// every command shares:
//   invalid args `KEY` for command `NAME`: command NAME missing required key KEY
//   invalid args `KEY` for command `NAME`: invalid type: integer `5`, expected a string
#include <nlohmann/json.hpp>
#include <string>

#include "shell/result.h"

namespace zorv {

// The reader's description of a value of the wrong type, e.g.
// "invalid type: integer `5`, expected a string" or "invalid type: map, expected a boolean".
std::string json_type_mismatch(const nlohmann::json& found, const std::string& expected);

std::string argument_error(const std::string& command, const std::string& key, const std::string& reason);
std::string missing_key_error(const std::string& command, const std::string& key);

// Each reads args[key] of `command`; a missing key or a value of the wrong type fails with the
// full argument error.
Result<const nlohmann::json*> value_arg(const nlohmann::json& args, const std::string& command, const std::string& key);
Result<std::string> string_arg(const nlohmann::json& args, const std::string& command, const std::string& key);
Result<long> integer_arg(const nlohmann::json& args, const std::string& command, const std::string& key);
Result<double> number_arg(const nlohmann::json& args, const std::string& command, const std::string& key);
Result<bool> bool_arg(const nlohmann::json& args, const std::string& command, const std::string& key);

}  // namespace zorv
