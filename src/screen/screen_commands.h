#pragma once
// The page's capture_screen command.
#include "screen/main_window_control.h"
#include "shell/command_result.h"

namespace zorv::screen {

// Blocks for the capture (at least 180 ms on the monitor road); call it on a worker thread,
// never on the GTK main thread, which has to serve `main_window` meanwhile.
// Success: {dataUrl, width, height, source, title}; failure: the message for the page.
CommandResult capture_screen(MainWindowControl& main_window);

}  // namespace zorv::screen
