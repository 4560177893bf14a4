#include "lib/window_toggle.h"

namespace zorv {

CommandResult toggle_visibility(shell::AppWindow& window) {
  bool visible = false;
  if (auto error = window.is_visible(visible)) return fail(*error);
  if (visible) {
    if (auto error = window.hide()) return fail(*error);
    return CommandResult(nullptr);
  }
  if (auto error = window.show()) return fail(*error);
  if (auto error = window.focus()) return fail(*error);
  return CommandResult(nullptr);
}

}  // namespace zorv
