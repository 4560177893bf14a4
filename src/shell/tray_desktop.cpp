// The tray on a Linux desktop: an application indicator (StatusNotifierItem), which falls back
// by itself to an embedded status icon when no StatusNotifier host runs. Indicators deliver no
// left clicks of their own; the primary action of the icon (middle click, or activation on hosts
// that offer it) is bound to the "show" item so the window still comes back from the icon.
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include "shell/tray.h"

namespace zorv::shell {
namespace {

class IndicatorTray : public TrayIcon {
 public:
  IndicatorTray(AppIndicator* indicator, std::function<void(const std::string&)> on_menu)
      : indicator_(indicator), on_menu_(std::move(on_menu)) {}
  ~IndicatorTray() override { g_object_unref(indicator_); }

  std::optional<std::string> set_menu(const std::vector<TrayMenuItem>& items) override {
    GtkWidget* menu = gtk_menu_new();
    GtkWidget* show_item = nullptr;
    for (const auto& item : items) {
      GtkWidget* entry = gtk_menu_item_new_with_label(item.text.c_str());
      g_object_set_data_full(G_OBJECT(entry), "zorv-id", g_strdup(item.id.c_str()), g_free);
      g_signal_connect(entry, "activate", G_CALLBACK(&IndicatorTray::on_activate), this);
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
      if (item.id == "show") show_item = entry;
    }
    gtk_widget_show_all(menu);
    app_indicator_set_menu(indicator_, GTK_MENU(menu));
    if (show_item) app_indicator_set_secondary_activate_target(indicator_, show_item);
    return std::nullopt;
  }

 private:
  static void on_activate(GtkMenuItem* entry, gpointer self) {
    const char* id = static_cast<const char*>(g_object_get_data(G_OBJECT(entry), "zorv-id"));
    if (id) static_cast<IndicatorTray*>(self)->on_menu_(id);
  }

  AppIndicator* indicator_;
  std::function<void(const std::string&)> on_menu_;
};

class IndicatorTrayFactory : public TrayIconFactory {
 public:
  std::unique_ptr<TrayIcon> create(const std::string& id, const std::string& tooltip, const std::string& icon_path,
                                   const std::vector<TrayMenuItem>& menu,
                                   std::function<void(const std::string&)> on_menu,
                                   std::function<void(const TrayEvent&)> /*on_event*/, std::string& error) override {
    const std::string indicator_id = std::string("com.zorv.ai.tray.") + id;
    AppIndicator* indicator =
        app_indicator_new(indicator_id.c_str(), icon_path.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    if (!indicator) {
      error = "failed to create the tray icon";
      return nullptr;
    }
    app_indicator_set_title(indicator, tooltip.c_str());
    app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);
    auto tray = std::make_unique<IndicatorTray>(indicator, std::move(on_menu));
    if (auto failure = tray->set_menu(menu)) {
      error = *failure;
      return nullptr;
    }
    return tray;
  }
};

}  // namespace

std::unique_ptr<TrayIconFactory> make_desktop_tray_factory() { return std::make_unique<IndicatorTrayFactory>(); }

}  // namespace zorv::shell
