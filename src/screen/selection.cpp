#include "screen/selection.h"

#include <cmath>
#include <limits>

namespace zorv::screen {

std::optional<WindowHandle> find_foreground_window(Desktop& desktop, const std::vector<WindowHandle>& windows,
                                                   uint32_t own_process_id) {
  for (WindowHandle window : windows) {
    const auto foreground = desktop.is_foreground(window);
    if (!foreground || !foreground.value()) continue;
    const auto owner = desktop.owner_process(window);
    if (!owner || owner.value() == own_process_id) continue;
    const auto minimised = desktop.is_minimised(window);
    if (!minimised || minimised.value()) continue;
    const auto size = desktop.frame_size(window);
    if (!size || size.value().width == 0 || size.value().height == 0) continue;
    return window;
  }
  return std::nullopt;
}

std::optional<Monitor> find_primary_monitor(const std::vector<Monitor>& monitors) {
  for (const Monitor& monitor : monitors) {
    if (monitor.primary) return monitor;
  }
  return std::nullopt;
}

int to_screen_coordinate(double value) {
  if (std::isnan(value)) return 0;
  constexpr double lowest = std::numeric_limits<int>::min();
  constexpr double highest = std::numeric_limits<int>::max();
  if (value <= lowest) return std::numeric_limits<int>::min();
  if (value >= highest) return std::numeric_limits<int>::max();
  return static_cast<int>(value);  // truncates toward zero
}

}  // namespace zorv::screen
