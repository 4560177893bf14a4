#include "audio/capture/capture_options.h"

#include "shell/json_args.h"

namespace zorv::audio {

namespace {

constexpr const char* kCommand = "start_capture";
constexpr const char* kKey = "options";

std::string options_error(const std::string& reason) { return zorv::argument_error(kCommand, kKey, reason); }

// A field must be a JSON boolean; null counts as a wrong type, not as absent.
std::optional<std::string> read_flag(const nlohmann::json& value, bool& out) {
  if (!value.is_boolean()) return options_error(zorv::json_type_mismatch(value, "a boolean"));
  out = value.get<bool>();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> read_capture_options(const nlohmann::json& args, CaptureOptions& out) {
  out = CaptureOptions{};
  if (!args.is_object() || !args.contains(kKey)) return std::nullopt;
  const nlohmann::json& options = args.at(kKey);
  if (options.is_null()) return std::nullopt;

  if (options.is_object()) {
    for (const auto& [key, flag] : {std::pair{"remote", &out.remote}, std::pair{"self", &out.self}}) {
      if (!options.contains(key)) continue;
      if (auto error = read_flag(options.at(key), *flag)) return error;
    }
    return std::nullopt;
  }

  if (options.is_array()) {
    bool* flags[] = {&out.remote, &out.self};
    for (std::size_t i = 0; i < options.size() && i < 2; ++i) {
      if (auto error = read_flag(options.at(i), *flags[i])) return error;
    }
    if (options.size() > 2) {
      return options_error("invalid length " + std::to_string(options.size()) + ", expected fewer elements in array");
    }
    return std::nullopt;
  }

  return options_error(zorv::json_type_mismatch(options, "struct CaptureOptions"));
}

}  // namespace zorv::audio
