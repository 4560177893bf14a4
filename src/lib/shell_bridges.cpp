#include "lib/shell_bridges.h"

namespace zorv {

std::optional<std::string> ShellAudioEvents::emit(std::string_view event_name, const std::string& payload_json) {
  hub_.emit_json(std::string(event_name), payload_json);
  return std::nullopt;
}

bool ShellMainWindow::exists() {
  bool present = false;
  app_.run_on_main_sync([&] { present = app_.main_window() != nullptr; });
  return present;
}

std::optional<screen::Point> ShellMainWindow::outer_position() {
  std::optional<screen::Point> position;
  app_.run_on_main_sync([&] {
    int x = 0, y = 0, width = 0, height = 0;
    if (auto* w = app_.main_window(); w && w->frame(x, y, width, height)) position = screen::Point{x, y};
  });
  return position;
}

std::optional<bool> ShellMainWindow::is_visible() {
  std::optional<bool> visible;
  app_.run_on_main_sync([&] {
    bool v = false;
    if (auto* w = app_.main_window(); w && !w->is_visible(v)) visible = v;
  });
  return visible;
}

void ShellMainWindow::hide() {
  app_.run_on_main_sync([&] {
    if (auto* w = app_.main_window()) w->hide();
  });
}

void ShellMainWindow::show() {
  app_.run_on_main_sync([&] {
    if (auto* w = app_.main_window()) w->show();
  });
}

}  // namespace zorv
