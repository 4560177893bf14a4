// The tray on a Linux desktop. While a StatusNotifier host runs (the panels of KDE, Xfce, the
// GNOME extensions) the icon is our own StatusNotifierItem; otherwise it is offered to an XEmbed
// system tray. The two never show at once, and the icon moves between them as hosts come and go.
#include <gtk/gtk.h>

#include <memory>

#include "shell/tray.h"
#include "shell/tray_sni.h"
#include "shell/tray_xembed.h"

namespace zorv::shell {
namespace {

class DesktopTray : public TrayIcon {
 public:
  DesktopTray(const std::string& id, const std::string& tooltip, const std::string& icon_path,
              std::function<void(const std::string&)> on_menu, std::function<void(const TrayEvent&)> on_event)
      : xembed_(tooltip, icon_path, on_menu, on_event) {
    GError* error = nullptr;
    // Without the item's menu library, the XEmbed icon alone.
    GDBusConnection* bus =
        StatusNotifierItem::can_load() ? g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error) : nullptr;
    if (bus) {
      StatusNotifierItem::Handlers handlers{on_menu, on_event,
                                            [this](StatusNotifierItem::Presence) { offer_xembed(); }};
      sni_ = std::make_unique<StatusNotifierItem>(bus, "com.zorv.ai.tray." + id, tooltip, icon_path, handlers);
      g_object_unref(bus);
    } else if (error) {
      g_error_free(error);
    }
    offer_xembed();
  }

  Result<void> set_menu(const std::vector<TrayMenuItem>& items) override {
    xembed_.set_menu(items);
    if (sni_) sni_->set_menu(items);
    return {};
  }

  bool is_shown() const override { return sni_shown() || xembed_.is_shown(); }

 private:
  bool sni_shown() const { return sni_ && sni_->presence() == StatusNotifierItem::Presence::Shown; }

  // The embedded icon waits until we know there is no StatusNotifier host, so a panel that is
  // both kinds of tray never shows the icon twice.
  void offer_xembed() { xembed_.set_offered(!sni_ || sni_->presence() == StatusNotifierItem::Presence::Absent); }

  XEmbedTrayIcon xembed_;
  std::unique_ptr<StatusNotifierItem> sni_;
};

class DesktopTrayFactory : public TrayIconFactory {
 public:
  Result<std::unique_ptr<TrayIcon>> create(const std::string& id, const std::string& tooltip,
                                           const std::string& icon_path, const std::vector<TrayMenuItem>& menu,
                                           std::function<void(const std::string&)> on_menu,
                                           std::function<void(const TrayEvent&)> on_event) override {
    auto tray = std::make_unique<DesktopTray>(id, tooltip, icon_path, std::move(on_menu), std::move(on_event));
    if (auto menu_set = tray->set_menu(menu); !menu_set) return fail(menu_set.error());
    return std::unique_ptr<TrayIcon>(std::move(tray));
  }
};

}  // namespace

std::unique_ptr<TrayIconFactory> make_desktop_tray_factory() { return std::make_unique<DesktopTrayFactory>(); }

}  // namespace zorv::shell
