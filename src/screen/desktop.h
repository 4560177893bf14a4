#pragma once
// What screen capture needs from the windowing system. The X11 adapter implements it; the
// selection logic is tested against a fake.
#include <cstdint>
#include <string>
#include <vector>

#include "screen/image.h"
#include "shell/result.h"

namespace zorv::screen {

using WindowHandle = unsigned long;

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Top-level windows of the desktop, in the window manager's order.
  virtual Result<std::vector<WindowHandle>> list_windows() = 0;
  virtual Result<bool> is_foreground(WindowHandle window) = 0;
  virtual Result<uint32_t> owner_process(WindowHandle window) = 0;
  virtual Result<bool> is_minimised(WindowHandle window) = 0;
  // Size of the window including the frame the window manager draws around it.
  virtual Result<Size> frame_size(WindowHandle window) = 0;
  // UTF-8.
  virtual Result<std::string> title(WindowHandle window) = 0;
  virtual Result<RgbaImage> capture_window(WindowHandle window) = 0;

  virtual Result<PointF> cursor_position() = 0;
  // Fails when no monitor contains the point.
  virtual Result<Monitor> monitor_at(Point point) = 0;
  virtual Result<std::vector<Monitor>> monitors() = 0;
  virtual Result<RgbaImage> capture_monitor(const Monitor& monitor) = 0;
};

}  // namespace zorv::screen
