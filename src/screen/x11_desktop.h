#pragma once
// The desktop as an X11 server shows it: EWMH properties from the window manager, the
// X-Resource extension for window owners, RandR monitors and Composite for covered windows.
// One connection per capture, used by one thread.
#include <memory>

#include "screen/desktop.h"

typedef struct _XDisplay Display;

namespace zorv::screen {

class X11Desktop final : public Desktop {
 public:
  // nullptr opens $DISPLAY.
  static Result<std::unique_ptr<X11Desktop>> open(const char* display_name = nullptr);
  ~X11Desktop() override;
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

  Result<std::vector<WindowHandle>> list_windows() override;
  Result<bool> is_foreground(WindowHandle window) override;
  Result<uint32_t> owner_process(WindowHandle window) override;
  Result<bool> is_minimised(WindowHandle window) override;
  Result<Size> frame_size(WindowHandle window) override;
  Result<std::string> title(WindowHandle window) override;
  Result<RgbaImage> capture_window(WindowHandle window) override;
  Result<PointF> cursor_position() override;
  Result<Monitor> monitor_at(Point point) override;
  Result<std::vector<Monitor>> monitors() override;
  Result<RgbaImage> capture_monitor(const Monitor& monitor) override;

 private:
  struct Atoms;

  explicit X11Desktop(Display* display);
  Result<RgbaImage> capture_root_area(int x, int y, int width, int height);
  Result<RgbaImage> capture_through_composite(WindowHandle window, int width, int height);

  Display* display_;
  unsigned long root_;
  std::unique_ptr<Atoms> atoms_;
  bool has_composite_ = false;   // Composite >= 0.2: named window pixmaps
  bool has_monitors_ = false;    // RandR >= 1.5: monitor list
  bool has_client_ids_ = false;  // X-Resource >= 1.2: client process ids
};

}  // namespace zorv::screen
