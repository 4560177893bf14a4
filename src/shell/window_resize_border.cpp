/*
 * Overlays four input-only strips on the window's content and turns pointer events on them into
 * cursors and resize drags. Motion and press handlers both work out the edge from the pointer's
 * place in the whole window, not from the strip that got the event, so a corner works whichever of
 * its two overlapping strips is on top. A window state handler hides and shows the strips, whose
 * array belongs to that signal connection.
 */
#include "shell/window_resize_border.h"

#include <array>

#include "shell/resize_edge.h"

namespace zorv::shell {
namespace {

constexpr ResizeBorder kBorder;

struct EdgeInfo {
  GdkWindowEdge gdk;
  const char* cursor;
};

EdgeInfo info(ResizeEdge edge) {
  switch (edge) {
    case ResizeEdge::NorthWest: return {GDK_WINDOW_EDGE_NORTH_WEST, "nw-resize"};
    case ResizeEdge::North: return {GDK_WINDOW_EDGE_NORTH, "n-resize"};
    case ResizeEdge::NorthEast: return {GDK_WINDOW_EDGE_NORTH_EAST, "ne-resize"};
    case ResizeEdge::West: return {GDK_WINDOW_EDGE_WEST, "w-resize"};
    case ResizeEdge::East: return {GDK_WINDOW_EDGE_EAST, "e-resize"};
    case ResizeEdge::SouthWest: return {GDK_WINDOW_EDGE_SOUTH_WEST, "sw-resize"};
    case ResizeEdge::South: return {GDK_WINDOW_EDGE_SOUTH, "s-resize"};
    // SouthEast leaves the switch for the final return, so every path returns a value.
    case ResizeEdge::SouthEast: break;
  }
  return {GDK_WINDOW_EDGE_SOUTH_EAST, "se-resize"};
}

// The edge under the pointer of `event`, in the coordinates of the whole window.
std::optional<ResizeEdge> edge_of(GtkWidget* strip, double x_root, double y_root) {
  GtkWidget* top = gtk_widget_get_toplevel(strip);
  GdkWindow* gdk = gtk_widget_get_window(top);
  // A widget that is not realised has no GdkWindow, hence no origin to measure from.
  if (!gdk) return std::nullopt;
  int origin_x = 0, origin_y = 0;
  gdk_window_get_origin(gdk, &origin_x, &origin_y);
  // Root coordinates become window coordinates: a pointer at x 905 with the window's origin at 900
  // gives 5.
  return resize_edge_at(static_cast<int>(x_root) - origin_x, static_cast<int>(y_root) - origin_y,
                        gtk_widget_get_allocated_width(top), gtk_widget_get_allocated_height(top), kBorder);
}

gboolean on_motion(GtkWidget* strip, GdkEventMotion* event, gpointer) {
  const auto edge = edge_of(strip, event->x_root, event->y_root);
  GdkCursor* cursor = edge ? gdk_cursor_new_from_name(gtk_widget_get_display(strip), info(*edge).cursor) : nullptr;
  // A null cursor makes the strip fall back to its parent window's cursor. The window holds its
  // own reference to a cursor, so ours is dropped afterwards.
  gdk_window_set_cursor(event->window, cursor);
  if (cursor) g_object_unref(cursor);
  return TRUE;
}

gboolean on_press(GtkWidget* strip, GdkEventButton* event, gpointer window) {
  // GTK also reports double and triple clicks as separate event types; ignoring them begins at
  // most one drag per press.
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return TRUE;
  if (const auto edge = edge_of(strip, event->x_root, event->y_root))
    gtk_window_begin_resize_drag(GTK_WINDOW(window), info(*edge).gdk, static_cast<gint>(event->button),
                                 static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time);
  return TRUE;
}

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer strips) {
  // The new state is the complete set of flags, so a window that leaves full-screen but is still
  // maximised keeps its strips hidden.
  const bool filled = event->new_window_state & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN);
  for (GtkWidget* strip : *static_cast<std::array<GtkWidget*, 4>*>(strips)) gtk_widget_set_visible(strip, !filled);
  // FALSE lets other handlers of the state event run too.
  return FALSE;
}

GtkWidget* strip(GtkWindow* window, GtkAlign halign, GtkAlign valign, int width, int height) {
  GtkWidget* box = gtk_event_box_new();
  // Input only: the page stays visible under the strip.
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
  gtk_widget_set_halign(box, halign);
  gtk_widget_set_valign(box, valign);
  // A size of -1 sets no minimum, and the FILL alignment stretches the strip along that side.
  gtk_widget_set_size_request(box, width, height);
  gtk_widget_add_events(box, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK);
  g_signal_connect(box, "motion-notify-event", G_CALLBACK(on_motion), nullptr);
  g_signal_connect(box, "button-press-event", G_CALLBACK(on_press), window);
  return box;
}

}  // namespace

GtkWidget* with_resize_border(GtkWindow* window, GtkWidget* content) {
  GtkWidget* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), content);
  const int t = kBorder.thickness;
  // On the heap because the state handler uses the array after this function returns; the
  // connection's destroy callback deletes it.
  auto* strips = new std::array<GtkWidget*, 4>{
      strip(window, GTK_ALIGN_FILL, GTK_ALIGN_START, -1, t), strip(window, GTK_ALIGN_FILL, GTK_ALIGN_END, -1, t),
      strip(window, GTK_ALIGN_START, GTK_ALIGN_FILL, t, -1), strip(window, GTK_ALIGN_END, GTK_ALIGN_FILL, t, -1)};
  for (GtkWidget* s : *strips) gtk_overlay_add_overlay(GTK_OVERLAY(overlay), s);
  g_signal_connect_data(
      window, "window-state-event", G_CALLBACK(on_window_state), strips,
      [](gpointer data, GClosure*) { delete static_cast<std::array<GtkWidget*, 4>*>(data); }, GConnectFlags(0));
  return overlay;
}

}  // namespace zorv::shell
