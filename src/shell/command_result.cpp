#include "shell/command_result.h"

namespace zorv {

std::string reply_envelope(const CommandResult& result) {
  using nlohmann::ordered_json;
  try {
    return result ? ordered_json{{"ok", true}, {"value", result.value()}}.dump()
                  : ordered_json{{"ok", false}, {"error", result.error()}}.dump();
  } catch (const std::exception& e) {
    return ordered_json{{"ok", false}, {"error", e.what()}}.dump();
  }
}

}  // namespace zorv
