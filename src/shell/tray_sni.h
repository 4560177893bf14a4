#pragma once
// The tray icon as a StatusNotifierItem of our own on the session bus, with its menu exported
// over dbusmenu. The host calls Activate on a left click, which the indicator libraries of this
// desktop never pass on; we answer it with a left-button release.
#include <gio/gio.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/tray.h"
#include "shell/tray_gtk_menu.h"

typedef struct _DbusmenuServer DbusmenuServer;

namespace zorv::shell {

class StatusNotifierItem {
 public:
  // What we know of the desktop's StatusNotifier host.
  enum class Presence { Unknown, Shown, Absent };

  struct Handlers {
    std::function<void(const std::string& item_id)> on_menu;
    std::function<void(const TrayEvent&)> on_event;
    std::function<void(Presence)> on_presence;  // each time the presence changes
  };

  // Whether the menu library an item needs can be loaded; says why not on standard error.
  static bool can_load();

  StatusNotifierItem(GDBusConnection* bus, const std::string& id, const std::string& tooltip,
                     const std::string& icon_path, Handlers handlers);
  ~StatusNotifierItem();
  StatusNotifierItem(const StatusNotifierItem&) = delete;
  StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

  void set_menu(const std::vector<TrayMenuItem>& items);
  Presence presence() const { return presence_; }

 private:
  static void on_method(GDBusConnection*, const char* sender, const char* path, const char* iface, const char* method,
                        GVariant* params, GDBusMethodInvocation* call, gpointer self);
  static GVariant* on_get_property(GDBusConnection*, const char* sender, const char* path, const char* iface,
                                   const char* property, GError** error, gpointer self);
  static void on_name_acquired(GDBusConnection*, const char* name, gpointer self);
  static void on_name_lost(GDBusConnection*, const char* name, gpointer self);
  static void on_watcher_appeared(GDBusConnection*, const char* name, const char* owner, gpointer self);
  static void on_watcher_vanished(GDBusConnection*, const char* name, gpointer self);
  static void on_watcher_signal(GDBusConnection*, const char* sender, const char* path, const char* iface,
                                const char* signal, GVariant* params, gpointer self);
  static void on_registered(GObject* bus, GAsyncResult* result, gpointer self);
  static void on_host_answer(GObject* bus, GAsyncResult* result, gpointer self);

  void register_with_watcher();
  void ask_for_host();
  void set_presence(Presence presence);

  GDBusConnection* bus_;
  std::string id_;
  std::string tooltip_;
  std::string bus_name_;
  GVariant* pixmaps_;
  Handlers handlers_;
  TrayGtkMenu popup_;
  DbusmenuServer* menu_server_ = nullptr;
  guint object_id_ = 0;
  guint name_id_ = 0;
  guint watch_id_ = 0;
  guint signal_id_ = 0;
  bool name_owned_ = false;
  bool watcher_present_ = false;
  Presence presence_ = Presence::Unknown;
  GCancellable* pending_;  // cancelled when we go, so late answers never reach us
};

}  // namespace zorv::shell
