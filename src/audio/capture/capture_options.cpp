/*
 * Turns the JSON arguments into two source flags, starting from the struct's defaults and
 * overwriting only what the caller supplied, by key or by position. The first bad value ends the
 * read with an error.
 */
#include "audio/capture/capture_options.h"

#include "shell/json_args.h"

namespace zorv::audio {

namespace {

constexpr const char* kCommand = "start_capture";
constexpr const char* kKey = "options";

Failure options_error(const std::string& reason) { return fail(zorv::argument_error(kCommand, kKey, reason)); }

// A field must be a JSON boolean; null counts as a wrong type, not as absent.
Result<void> read_flag(const nlohmann::json& value, bool& flag) {
  if (!value.is_boolean()) return options_error(zorv::json_type_mismatch(value, "a boolean"));
  flag = value.get<bool>();
  return {};
}

}  // namespace

Result<CaptureOptions> read_capture_options(const nlohmann::json& args) {
  CaptureOptions out;
  // Arguments that are not an object count as absent options, not as an error.
  if (!args.is_object() || !args.contains(kKey)) return out;
  const nlohmann::json& options = args.at(kKey);
  if (options.is_null()) return out;

  if (options.is_object()) {
    // Other keys are ignored. {"self": true} leaves remote at its default of true, so both sources
    // are captured.
    for (const auto& [key, flag] : {std::pair{"remote", &out.remote}, std::pair{"self", &out.self}}) {
      if (!options.contains(key)) continue;
      if (auto read = read_flag(options.at(key), *flag); !read) return fail(read.error());
    }
    return out;
  }

  if (options.is_array()) {
    bool* flags[] = {&out.remote, &out.self};
    for (std::size_t i = 0; i < options.size() && i < 2; ++i) {
      if (auto read = read_flag(options.at(i), *flags[i]); !read) return fail(read.error());
    }
    // Checked after the elements: [true, false, true] fails with length 3, but [1, false, true]
    // fails on the type of its first element.
    if (options.size() > 2) {
      return options_error("invalid length " + std::to_string(options.size()) + ", expected fewer elements in array");
    }
    return out;
  }

  return options_error(zorv::json_type_mismatch(options, "struct CaptureOptions"));
}

}  // namespace zorv::audio
