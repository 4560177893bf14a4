#pragma once
#include <functional>
#include <optional>
#include <string>

namespace zorv::screen {

using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// A Wayland session that offers no X display: X11 capture cannot work there.
bool is_wayland_without_x11(const EnvLookup& env);

// The process environment.
std::optional<std::string> process_env(const char* name);

}  // namespace zorv::screen
