#pragma once
// The tray icon in an XEmbed system tray (trayer, the systray of many panels): a status icon
// whose clicks we read ourselves, so the left button's release shows the window and the right
// one opens the menu.
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/tray.h"
#include "shell/tray_gtk_menu.h"

namespace zorv::shell {

class XEmbedTrayIcon {
 public:
  XEmbedTrayIcon(const std::string& tooltip, const std::string& icon_path,
                 std::function<void(const std::string&)> on_menu, std::function<void(const TrayEvent&)> on_event);
  ~XEmbedTrayIcon();
  XEmbedTrayIcon(const XEmbedTrayIcon&) = delete;
  XEmbedTrayIcon& operator=(const XEmbedTrayIcon&) = delete;

  void set_menu(const std::vector<TrayMenuItem>& items) { menu_.set_items(items); }
  // Offers the icon to the desktop's tray (or takes it back).
  void set_offered(bool offered);
  // True while a tray has docked the icon.
  bool is_shown() const;

 private:
  static gboolean on_press(GtkStatusIcon*, GdkEventButton* event, gpointer self);
  static gboolean on_release(GtkStatusIcon*, GdkEventButton* event, gpointer self);

  GtkStatusIcon* icon_;
  TrayGtkMenu menu_;
  std::function<void(const TrayEvent&)> on_event_;
};

}  // namespace zorv::shell
