#include "lib/window_toggle.h"

namespace zorv {

CommandResult toggle_visibility(shell::AppWindow& window) {
  auto visible = window.is_visible();
  if (!visible) return fail(visible.error());
  if (visible.value()) {
    if (auto hidden = window.hide(); !hidden) return fail(hidden.error());
    return CommandResult(nullptr);
  }
  if (auto shown = window.show(); !shown) return fail(shown.error());
  if (auto focused = window.focus(); !focused) return fail(focused.error());
  return CommandResult(nullptr);
}

}  // namespace zorv
