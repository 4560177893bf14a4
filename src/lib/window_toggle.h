#pragma once
#include "shell/app.h"
#include "shell/command_result.h"

namespace zorv {
// Shows or hides the calling window; on showing, focuses it only when showing worked.
CommandResult toggle_visibility(shell::AppWindow& window);
}  // namespace zorv
