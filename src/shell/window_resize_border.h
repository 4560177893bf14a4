#pragma once
// The border of an undecorated window: a few pixels along its edges that show resize cursors
// and begin a resize drag, as a window manager's frame would.
#include <gtk/gtk.h>

namespace zorv::shell {

// Lays thin strips along the edges of `window` over `content`; returns what to add to the
// window in place of `content`. The strips step aside while the window is maximised or full-screen.
GtkWidget* with_resize_border(GtkWindow* window, GtkWidget* content);

}  // namespace zorv::shell
