#pragma once
// One screenshot for the page: another program's foreground window if it gives a usable
// picture, otherwise the monitor under the mouse cursor with the main window briefly hidden.
#include <chrono>
#include <cstdint>
#include <functional>

#include "screen/desktop.h"
#include "screen/main_window_control.h"
#include "shell/command_result.h"

namespace zorv::screen {

using Sleeper = std::function<void(std::chrono::milliseconds)>;

// How long the main window stays hidden before the monitor is read, so that the window
// manager and compositor have taken it off the screen.
inline constexpr std::chrono::milliseconds kHideSettleTime{180};

// Success value: {dataUrl, width, height, source ("window" | "screen"), title}.
CommandResult capture(Desktop& desktop, MainWindowControl& main_window, uint32_t own_process_id, const Sleeper& sleep);

}  // namespace zorv::screen
