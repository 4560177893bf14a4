#pragma once
// The tray menu as a GTK pop-up, for trays that leave drawing the menu to the program.
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/tray_menu.h"

namespace zorv::shell {

class TrayGtkMenu {
 public:
  explicit TrayGtkMenu(std::function<void(const std::string& item_id)> on_menu) : on_menu_(std::move(on_menu)) {}
  ~TrayGtkMenu();
  TrayGtkMenu(const TrayGtkMenu&) = delete;
  TrayGtkMenu& operator=(const TrayGtkMenu&) = delete;

  void set_items(const std::vector<TrayMenuItem>& items);
  // Opens the menu at the pointer; `trigger` is the click that asks for it, when there is one.
  void popup(const GdkEvent* trigger);

 private:
  static void on_activate(GtkMenuItem* entry, gpointer self);

  std::function<void(const std::string&)> on_menu_;
  GtkWidget* menu_ = nullptr;
};

}  // namespace zorv::shell
