#pragma once
// The program's own main window (label "main"), as screen capture needs it. The shell
// implements this; every call comes from a capture thread, so the shell carries each one over
// to the GTK main thread and returns when the main thread has answered or carried it out.
#include "screen/image.h"
#include "shell/result.h"

namespace zorv::screen {

class MainWindowControl {
 public:
  virtual ~MainWindowControl() = default;

  // Whether the main window exists at all.
  virtual bool exists() = 0;
  // Top-left corner of the window's frame on the screen, physical pixels.
  virtual Result<Point> outer_position() = 0;
  // Whether the window is showing.
  virtual Result<bool> is_visible() = 0;
  // Hide / show only: no focusing, no restoring. A failure is swallowed by the shell.
  virtual void hide() = 0;
  virtual void show() = 0;
};

}  // namespace zorv::screen
