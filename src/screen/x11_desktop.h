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
  static Outcome<std::unique_ptr<X11Desktop>> open(const char* display_name = nullptr);
  ~X11Desktop() override;
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

  Outcome<std::vector<WindowHandle>> list_windows() override;
  Outcome<bool> is_foreground(WindowHandle window) override;
  Outcome<uint32_t> owner_process(WindowHandle window) override;
  Outcome<bool> is_minimised(WindowHandle window) override;
  Outcome<Size> frame_size(WindowHandle window) override;
  Outcome<std::string> title(WindowHandle window) override;
  Outcome<RgbaImage> capture_window(WindowHandle window) override;
  Outcome<PointF> cursor_position() override;
  Outcome<Monitor> monitor_at(Point point) override;
  Outcome<std::vector<Monitor>> monitors() override;
  Outcome<RgbaImage> capture_monitor(const Monitor& monitor) override;

 private:
  struct Atoms;

  explicit X11Desktop(Display* display);
  Outcome<RgbaImage> capture_root_area(int x, int y, int width, int height);
  Outcome<RgbaImage> capture_through_composite(WindowHandle window, int width, int height);

  Display* display_;
  unsigned long root_;
  std::unique_ptr<Atoms> atoms_;
  bool has_composite_ = false;   // Composite >= 0.2: named window pixmaps
  bool has_monitors_ = false;    // RandR >= 1.5: monitor list
  bool has_client_ids_ = false;  // X-Resource >= 1.2: client process ids
};

}  // namespace zorv::screen
