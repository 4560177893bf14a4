#include <gdk/gdkx.h>

#include "shell/app_impl.h"

namespace zorv::shell {

MainWindow::MainWindow(App::Impl& impl, GtkWidget* window, WebKitWebView* view)
    : impl_(impl), window_(window), view_(view) {}

Result<bool> MainWindow::is_visible() { return static_cast<bool>(gtk_widget_get_visible(window_)); }

Result<void> MainWindow::hide() {
  int x = 0, y = 0;
  gtk_window_get_position(gtk(), &x, &y);
  hidden_at_ = std::make_pair(x, y);
  gtk_widget_hide(window_);
  return {};
}

Result<void> MainWindow::show() {
  // Window managers re-place a window that is mapped again; put it back where it was.
  if (hidden_at_ && !gtk_widget_get_visible(window_)) gtk_window_move(gtk(), hidden_at_->first, hidden_at_->second);
  gtk_widget_show(window_);
  hidden_at_.reset();
  return {};
}

Result<void> MainWindow::focus() {
  gtk_window_present(gtk());
  return {};
}

Result<void> MainWindow::unminimize() {
  gtk_window_deiconify(gtk());
  return {};
}

unsigned long MainWindow::native_id() const {
  GdkWindow* gdk = gtk_widget_get_window(window_);
  if (!gdk || !GDK_IS_X11_WINDOW(gdk)) return 0;
  return GDK_WINDOW_XID(gdk);
}

Result<WindowFrame> MainWindow::frame() const {
  GdkWindow* gdk = gtk_widget_get_window(window_);
  if (!gdk) return fail("the window is not on the screen yet");
  GdkRectangle rect;
  gdk_window_get_frame_extents(gdk, &rect);
  const int scale = gdk_window_get_scale_factor(gdk);
  return WindowFrame{rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
}

WindowGeometry MainWindow::geometry() const {
  WindowGeometry g;
  if (hidden_at_) {
    g.x = hidden_at_->first;
    g.y = hidden_at_->second;
  } else {
    gtk_window_get_position(gtk(), &g.x, &g.y);
  }
  gtk_window_get_size(gtk(), &g.width, &g.height);
  g.maximized = maximized;
  return g;
}

void MainWindow::remember_press(GdkEventButton* event) {
  if (last_press_) gdk_event_free(last_press_);
  last_press_ = gdk_event_copy(reinterpret_cast<GdkEvent*>(event));
}

Result<void> MainWindow::start_dragging() {
  if (!last_press_) return fail("no mouse button is pressed on the window");
  const GdkEventButton* press = &last_press_->button;
  gtk_window_begin_move_drag(gtk(), static_cast<gint>(press->button), static_cast<gint>(press->x_root),
                             static_cast<gint>(press->y_root), press->time);
  return {};
}

void MainWindow::set_ignore_cursor_events(bool ignore) {
  GdkWindow* gdk = gtk_widget_get_window(window_);
  if (!gdk) return;
  if (ignore) {
    cairo_region_t* empty = cairo_region_create();
    gdk_window_input_shape_combine_region(gdk, empty, 0, 0);
    cairo_region_destroy(empty);
  } else {
    gdk_window_input_shape_combine_region(gdk, nullptr, 0, 0);
  }
}

}  // namespace zorv::shell
