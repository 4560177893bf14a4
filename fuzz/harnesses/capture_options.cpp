// The options of start_capture as the page may send them: accepted options give the booleans
// written in them and the defaults (remote on, self off) for the rest; refused ones name the key.
#include <nlohmann/json.hpp>

#include "audio/capture/capture_options.h"
#include "fuzz_support.h"

using namespace zorv;
using nlohmann::json;

namespace {

// The flag an accepted `options` value sets at `index` (0 remote, 1 self), if it sets one.
const json* written_flag(const json& options, std::size_t index) {
  static const char* const kKeys[] = {"remote", "self"};
  if (options.is_object() && options.contains(kKeys[index])) return &options.at(kKeys[index]);
  if (options.is_array() && options.size() > index) return &options.at(index);
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const json options = json::parse(fuzz::as_text(data, size), nullptr, false);
  if (options.is_discarded()) return 0;
  for (const json& args : {json{{"options", options}}, options}) {
    const auto read = audio::read_capture_options(args);
    if (!read) {
      fuzz::check(read.error().starts_with("invalid args `options` for command `start_capture`: "),
                  "error of another shape");
      continue;
    }
    const audio::CaptureOptions out = read.value();
    const json* value = args.is_object() && args.contains("options") ? &args.at("options") : nullptr;
    const bool flags[] = {out.remote, out.self};
    for (std::size_t i = 0; i < 2; ++i) {
      const json* flag = value ? written_flag(*value, i) : nullptr;
      const bool expected = flag ? flag->get<bool>() : i == 0;
      fuzz::check(flags[i] == expected, "a flag other than the one written or its default");
    }
  }
  return 0;
}
