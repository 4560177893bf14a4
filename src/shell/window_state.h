#pragma once
// Remembers the main window's size, position and maximised state between runs, in
// ".window-state.json" of the configuration folder: {"main": {"width", "height", "x", "y", "maximized"}}.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace zorv::shell {

struct WindowGeometry {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  bool maximized = false;
};

inline constexpr const char* kWindowStateFile = ".window-state.json";

// The saved geometry of `label`, or nothing when there is no usable entry.
std::optional<WindowGeometry> load_window_state(const std::filesystem::path& file, const std::string& label);
// Replaces the entry of `label`, keeping the others. Returns false when the file cannot be written.
bool save_window_state(const std::filesystem::path& file, const std::string& label, const WindowGeometry& geometry);

}  // namespace zorv::shell
