#include "lib/window_toggle.h"

namespace zorv {

CommandResult toggle_visibility(shell::AppWindow& window) {
  bool visible = false;
  if (auto error = window.is_visible(visible)) return CommandResult::failure(*error);
  if (visible) {
    if (auto error = window.hide()) return CommandResult::failure(*error);
    return CommandResult::success();
  }
  if (auto error = window.show()) return CommandResult::failure(*error);
  if (auto error = window.focus()) return CommandResult::failure(*error);
  return CommandResult::success();
}

}  // namespace zorv
