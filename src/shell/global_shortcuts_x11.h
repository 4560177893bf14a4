#pragma once
// Hotkeys on an X11 display: passive key grabs on the root window, key events read through a
// GDK filter. Needs GTK to be initialised; the events arrive on the main thread.
#include <memory>

#include "shell/global_shortcuts.h"

namespace zorv::shell {

// A grabber for GDK's default display. On a display that is not X11 every grab fails.
std::unique_ptr<KeyGrabber> make_x11_key_grabber();

}  // namespace zorv::shell
