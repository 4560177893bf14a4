#include "screen/screen_commands.h"

#include <unistd.h>

#include <thread>

#include "screen/capture.h"
#include "screen/session_kind.h"
#include "screen/x11_desktop.h"

namespace zorv::screen {

CommandResult capture_screen(MainWindowControl& main_window) {
  if (is_wayland_without_x11(process_env)) {
    return fail("截图失败：screen capture needs an X11 session; this Wayland session has no X display");
  }
  auto desktop = X11Desktop::open();
  if (!desktop) return fail("找不到屏幕：" + desktop.error());
  return capture(*desktop.value(), main_window, static_cast<uint32_t>(getpid()),
                 [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); });
}

}  // namespace zorv::screen
