#include "json_args.h"

namespace zorv {

std::string json_type_mismatch(const nlohmann::json& found, const std::string& expected) {
  std::string what;
  switch (found.type()) {
    case nlohmann::json::value_t::null: what = "null"; break;
    case nlohmann::json::value_t::boolean: what = std::string("boolean `") + (found.get<bool>() ? "true" : "false") + "`"; break;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: what = "integer `" + found.dump() + "`"; break;
    case nlohmann::json::value_t::number_float: what = "floating point `" + found.dump() + "`"; break;
    case nlohmann::json::value_t::string: what = "string " + found.dump(); break;
    case nlohmann::json::value_t::array: what = "sequence"; break;
    case nlohmann::json::value_t::object: what = "map"; break;
    default: what = "unexpected value"; break;
  }
  return "invalid type: " + what + ", expected " + expected;
}

std::string argument_error(const std::string& command, const std::string& key, const std::string& reason) {
  return "invalid args `" + key + "` for command `" + command + "`: " + reason;
}

std::string missing_key_error(const std::string& command, const std::string& key) {
  return argument_error(command, key, "command " + command + " missing required key " + key);
}

std::optional<std::string> read_string_arg(const nlohmann::json& args, const std::string& command,
                                           const std::string& key, std::string& error) {
  if (!args.is_object() || !args.contains(key)) {
    error = missing_key_error(command, key);
    return std::nullopt;
  }
  const nlohmann::json& value = args.at(key);
  if (!value.is_string()) {
    error = argument_error(command, key, json_type_mismatch(value, "a string"));
    return std::nullopt;
  }
  return value.get<std::string>();
}

}  // namespace zorv
