#pragma once
// Which window or monitor a capture takes.
#include <cstdint>
#include <optional>
#include <vector>

#include "screen/desktop.h"

namespace zorv::screen {

// The first listed window that is in front, belongs to another process, is not minimised and
// has a frame of non-zero width and height; a window whose query fails is passed over. Since
// only one window is in front, this is another program's foreground window or nothing.
std::optional<WindowHandle> find_foreground_window(Desktop& desktop, const std::vector<WindowHandle>& windows,
                                                   uint32_t own_process_id);

// The first monitor that reports itself primary.
std::optional<Monitor> find_primary_monitor(const std::vector<Monitor>& monitors);

// A screen coordinate from a floating-point one: clamped to the int range, truncated toward
// zero, and 0 when it is not a number.
int to_screen_coordinate(double value);

}  // namespace zorv::screen
