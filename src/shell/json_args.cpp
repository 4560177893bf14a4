#include "json_args.h"

#include <limits>

namespace zorv {

std::string json_type_mismatch(const nlohmann::json& found, const std::string& expected) {
  std::string what;
  switch (found.type()) {
    case nlohmann::json::value_t::null: what = "null"; break;
    case nlohmann::json::value_t::boolean:
      what = std::string("boolean `") + (found.get<bool>() ? "true" : "false") + "`";
      break;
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

Result<const nlohmann::json*> value_arg(const nlohmann::json& args, const std::string& command,
                                        const std::string& key) {
  if (!args.is_object() || !args.contains(key)) return fail(missing_key_error(command, key));
  return &args.at(key);
}

namespace {

// Reads args[key] when `fits` accepts it; otherwise the mismatch against `expected`.
template <class T, class Fits>
Result<T> typed_arg(const nlohmann::json& args, const std::string& command, const std::string& key,
                    const char* expected, Fits fits) {
  auto value = value_arg(args, command, key);
  if (!value) return fail(value.error());
  const nlohmann::json& v = *value.value();
  if (!fits(v)) return fail(argument_error(command, key, json_type_mismatch(v, expected)));
  return v.get<T>();
}

}  // namespace

Result<std::string> string_arg(const nlohmann::json& args, const std::string& command, const std::string& key) {
  return typed_arg<std::string>(args, command, key, "a string", [](const nlohmann::json& v) { return v.is_string(); });
}

Result<long> integer_arg(const nlohmann::json& args, const std::string& command, const std::string& key) {
  return typed_arg<long>(args, command, key, "an integer", [](const nlohmann::json& v) {
    if (v.is_number_unsigned())
      return v.get<unsigned long>() <= static_cast<unsigned long>(std::numeric_limits<long>::max());
    return v.is_number_integer();
  });
}

Result<double> number_arg(const nlohmann::json& args, const std::string& command, const std::string& key) {
  return typed_arg<double>(args, command, key, "a number", [](const nlohmann::json& v) { return v.is_number(); });
}

Result<bool> bool_arg(const nlohmann::json& args, const std::string& command, const std::string& key) {
  return typed_arg<bool>(args, command, key, "a boolean", [](const nlohmann::json& v) { return v.is_boolean(); });
}

}  // namespace zorv
