/*
 * Builds a GTK menu from the item list and passes the chosen item's id to the handler.
 */
#include "shell/tray_gtk_menu.h"

namespace zorv::shell {

TrayGtkMenu::~TrayGtkMenu() {
  if (menu_) gtk_widget_destroy(menu_);
}

void TrayGtkMenu::set_items(const std::vector<TrayMenuItem>& items) {
  GtkWidget* menu = gtk_menu_new();
  for (const auto& item : items) {
    GtkWidget* entry = gtk_menu_item_new_with_label(item.text.c_str());
    // The entry owns this copy of the id and frees it with itself, so the menu does not depend on
    // `items`.
    g_object_set_data_full(G_OBJECT(entry), "zorv-id", g_strdup(item.id.c_str()), g_free);
    g_signal_connect(entry, "activate", G_CALLBACK(&TrayGtkMenu::on_activate), this);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
  }
  gtk_widget_show_all(menu);
  // Replaced only once the new menu is complete.
  if (menu_) gtk_widget_destroy(menu_);
  menu_ = menu;
}

void TrayGtkMenu::popup(const GdkEvent* trigger) {
  if (menu_) gtk_menu_popup_at_pointer(GTK_MENU(menu_), trigger);
}

void TrayGtkMenu::on_activate(GtkMenuItem* entry, gpointer self) {
  const char* id = static_cast<const char*>(g_object_get_data(G_OBJECT(entry), "zorv-id"));
  if (id) static_cast<TrayGtkMenu*>(self)->on_menu_(id);
}

}  // namespace zorv::shell
