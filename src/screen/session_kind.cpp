#include "screen/session_kind.h"

#include <cstdlib>

namespace zorv::screen {

bool is_wayland_without_x11(const EnvLookup& env) {
  auto set = [&](const char* name) {
    const auto value = env(name);
    return value && !value->empty();
  };
  if (set("DISPLAY")) return false;
  return set("WAYLAND_DISPLAY") || env("XDG_SESSION_TYPE").value_or("") == "wayland";
}

std::optional<std::string> process_env(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

}  // namespace zorv::screen
