#include "lib/shell_bridges.h"

namespace zorv {

Result<void> ShellAudioEvents::emit(std::string_view event_name, const std::string& payload_json) {
  // Meters need no more than about ten readings a second: the two sources' levels share deliveries.
  if (event_name == audio::kLevelEvent)
    hub_.emit_json_coalesced(std::string(event_name), payload_json);
  else
    hub_.emit_json(std::string(event_name), payload_json);
  return {};
}

bool ShellMainWindow::exists() {
  bool present = false;
  app_.run_on_main_sync([&] { present = app_.main_window() != nullptr; });
  return present;
}

Result<screen::Point> ShellMainWindow::outer_position() {
  Result<screen::Point> position = fail("there is no main window");
  app_.run_on_main_sync([&] {
    auto* w = app_.main_window();
    if (!w) return;
    if (auto frame = w->frame())
      position = screen::Point{frame.value().x, frame.value().y};
    else
      position = fail(frame.error());
  });
  return position;
}

Result<bool> ShellMainWindow::is_visible() {
  Result<bool> visible = fail("there is no main window");
  app_.run_on_main_sync([&] {
    if (auto* w = app_.main_window()) visible = w->is_visible();
  });
  return visible;
}

void ShellMainWindow::hide() {
  app_.run_on_main_sync([&] {
    if (auto* w = app_.main_window()) (void)w->hide();  // a failed hide is the capture's to ignore
  });
}

void ShellMainWindow::show() {
  app_.run_on_main_sync([&] {
    if (auto* w = app_.main_window()) (void)w->show();
  });
}

}  // namespace zorv
