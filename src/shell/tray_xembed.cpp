/*
 * Turns raw button events from a GTK status icon into TrayEvent values for the owner's callback,
 * and opens the popup menu when the right button is released. The constructor leaves the icon
 * hidden, so nothing can dock until set_offered(true). Both signal handlers get the object as a
 * raw pointer, which is why it must outlive the connections.
 */
#include "shell/tray_xembed.h"

// GtkStatusIcon is deprecated but remains GTK 3's only client of the XEmbed tray protocol.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace zorv::shell {
namespace {

// GDK numbers the buttons from 1. Any number other than 1 or 3, such as 8 on a side button, counts
// as Middle.
TrayButton button_of(guint button) {
  if (button == 1) return TrayButton::Left;
  if (button == 3) return TrayButton::Right;
  return TrayButton::Middle;
}

}  // namespace

XEmbedTrayIcon::XEmbedTrayIcon(const std::string& tooltip, const std::string& icon_path,
                               std::function<void(const std::string&)> on_menu,
                               std::function<void(const TrayEvent&)> on_event)
    : icon_(gtk_status_icon_new_from_file(icon_path.c_str())),
      menu_(std::move(on_menu)),
      on_event_(std::move(on_event)) {
  gtk_status_icon_set_visible(icon_, FALSE);
  gtk_status_icon_set_tooltip_text(icon_, tooltip.c_str());
  gtk_status_icon_set_title(icon_, tooltip.c_str());
  // The press is swallowed: the status icon's own handling would activate on the press and
  // open no menu at all.
  g_signal_connect(icon_, "button-press-event", G_CALLBACK(&XEmbedTrayIcon::on_press), this);
  g_signal_connect(icon_, "button-release-event", G_CALLBACK(&XEmbedTrayIcon::on_release), this);
}

XEmbedTrayIcon::~XEmbedTrayIcon() {
  // Disconnect before the unref: if something else still holds the icon, a later click would
  // otherwise call into a destroyed object.
  g_signal_handlers_disconnect_by_data(icon_, this);
  g_object_unref(icon_);
}

void XEmbedTrayIcon::set_offered(bool offered) { gtk_status_icon_set_visible(icon_, offered); }

bool XEmbedTrayIcon::is_shown() const {
  // Visible only means offered; embedded means that a tray took the icon.
  return gtk_status_icon_get_visible(icon_) && gtk_status_icon_is_embedded(icon_);
}

gboolean XEmbedTrayIcon::on_press(GtkStatusIcon*, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<XEmbedTrayIcon*>(data);
  // GDK sends the second press as an ordinary press first and then as GDK_2BUTTON_PRESS, so a
  // double click also reports Click events.
  const bool double_click = event->type == GDK_2BUTTON_PRESS;
  self->on_event_({double_click ? TrayEvent::Kind::DoubleClick : TrayEvent::Kind::Click, button_of(event->button),
                   TrayButtonState::Pressed});
  return TRUE;
}

gboolean XEmbedTrayIcon::on_release(GtkStatusIcon*, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<XEmbedTrayIcon*>(data);
  const TrayButton button = button_of(event->button);
  self->on_event_({TrayEvent::Kind::Click, button, TrayButtonState::Released});
  if (button == TrayButton::Right) self->menu_.popup(reinterpret_cast<GdkEvent*>(event));
  return TRUE;
}

}  // namespace zorv::shell

G_GNUC_END_IGNORE_DEPRECATIONS
