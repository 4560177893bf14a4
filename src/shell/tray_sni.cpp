/*
 * Offers the tray icon as an object on the session bus and tracks whether a host shows it. The
 * constructor exports the object and asks for a bus name; the rest follows from callbacks on the
 * main loop. Owning the name starts a watch for the watcher, a present watcher gets the
 * registration, and a successful registration leads to the question whether a host exists. The
 * answer, or a failure on the way, ends in set_presence(), which tells the owner. Clicks and menu
 * choices come back over the bus and go to the handlers.
 */
#include "shell/tray_sni.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "shell/lazy_library.h"
#include "shell/tray_pixmap.h"

namespace zorv::shell {
namespace {

// The item's menu library, opened when the tray is set up rather than before the window.
LazyLibrary& menu_library() {
  // Constructed on the first call, so nothing is loaded at program start.
  static LazyLibrary library("libdbusmenu-glib.so.4");
  return library;
}
#define DBUSMENU(name) ZORV_LAZY(menu_library, name)

constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
// A call that takes longer than this counts as failed, which leads to Absent.
constexpr int kCallTimeoutMs = 3000;

// GDBus checks incoming calls against this description, so a property listed here also needs an
// answer in on_get_property().
constexpr const char* kIntrospection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

// The result is floating: the container or caller that receives it takes it over.
GVariant* empty_pixmaps() { return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0); }

// The icon in a few sizes; the host picks the one that fits its panel.
GVariant* icon_pixmaps(const std::string& icon_path) {
  GdkPixbuf* source = gdk_pixbuf_new_from_file(icon_path.c_str(), nullptr);
  // An unreadable image gives an empty list. It is sunk like the normal result, so the caller owns
  // one reference either way.
  if (!source) return g_variant_ref_sink(empty_pixmaps());
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a(iiay)"));
  for (int size : {16, 22, 24, 32, 48, 64}) {
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(source, size, size, GDK_INTERP_BILINEAR);
    // rgba_to_argb() reads four bytes per pixel, so an image without alpha must gain a channel
    // first. This makes a new pixbuf in either case, hence the two unrefs below.
    GdkPixbuf* rgba = gdk_pixbuf_add_alpha(scaled, FALSE, 0, 0, 0);
    const auto argb = rgba_to_argb(gdk_pixbuf_read_pixels(rgba), size, size, gdk_pixbuf_get_rowstride(rgba));
    // Copies the bytes, so `argb` may go at the end of the round; size 22 gives 22 * 22 * 4 = 1936
    // of them. The builder then takes over the floating array.
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), 1);
    g_variant_builder_add(&builder, "(ii@ay)", size, size, bytes);
    g_object_unref(rgba);
    g_object_unref(scaled);
  }
  g_object_unref(source);
  return g_variant_ref_sink(g_variant_builder_end(&builder));
}

GDBusInterfaceInfo* item_interface() {
  // Parsed once and kept for the life of the program.
  static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  return node->interfaces[0];
}

// `handler` points at the on_menu function inside the item's own handlers_, set as signal data in
// set_menu().
void on_menu_item_activated(DbusmenuMenuitem* item, guint, gpointer handler) {
  const char* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "zorv-id"));
  if (id) (*static_cast<std::function<void(const std::string&)>*>(handler))(id);
}

}  // namespace

// Must succeed before an item is built, since the constructor already calls into the library. On
// failure the reason is printed and DesktopTray uses the XEmbed icon alone.
bool StatusNotifierItem::can_load() {
  auto opened = menu_library().open();
  if (!opened) std::fprintf(stderr, "%s\n", opened.error().c_str());
  return opened.ok();
}

// Takes its own reference to the bus, so the caller may drop its one. The bus name contains the
// process id: process 4321 asks for "org.kde.StatusNotifierItem-4321-1". popup_ is built from
// handlers_, which therefore has to be initialised before it.
StatusNotifierItem::StatusNotifierItem(GDBusConnection* bus, const std::string& id, const std::string& tooltip,
                                       const std::string& icon_path, Handlers handlers)
    : bus_(G_DBUS_CONNECTION(g_object_ref(bus))),
      id_(id),
      tooltip_(tooltip),
      bus_name_("org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1"),
      pixmaps_(icon_pixmaps(icon_path)),
      handlers_(std::move(handlers)),
      popup_(handlers_.on_menu),
      pending_(g_cancellable_new()) {
  // There is no setter, because every property is declared read-only.
  static const GDBusInterfaceVTable vtable = {
      &StatusNotifierItem::on_method, &StatusNotifierItem::on_get_property, nullptr, {}};
  // Exported before the name is requested, so whoever finds the name also finds the object behind
  // it. The id is 0 on failure, which the destructor checks.
  object_id_ = g_dbus_connection_register_object(bus_, kItemPath, item_interface(), &vtable, this, nullptr, nullptr);
  menu_server_ = DBUSMENU(dbusmenu_server_new)(kMenuPath);
  // No signal name is given, so all signals of the watcher arrive and on_watcher_signal() picks
  // the ones that matter.
  signal_id_ = g_dbus_connection_signal_subscribe(bus_, nullptr, kWatcherName, nullptr, kWatcherPath, nullptr,
                                                  G_DBUS_SIGNAL_FLAGS_NONE, &StatusNotifierItem::on_watcher_signal,
                                                  this, nullptr);
  name_id_ = g_bus_own_name_on_connection(bus_, bus_name_.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
                                          &StatusNotifierItem::on_name_acquired, &StatusNotifierItem::on_name_lost,
                                          this, nullptr);
}

StatusNotifierItem::~StatusNotifierItem() {
  // Pending calls carry a raw `this`. Once cancelled, they end with an error that watcher_reply()
  // recognises, so their callbacks return without touching the deleted item.
  g_cancellable_cancel(pending_);
  g_object_unref(pending_);
  // Still 0 if the bus name was never acquired.
  if (watch_id_) g_bus_unwatch_name(watch_id_);
  g_bus_unown_name(name_id_);
  g_dbus_connection_signal_unsubscribe(bus_, signal_id_);
  if (object_id_) g_dbus_connection_unregister_object(bus_, object_id_);
  g_object_unref(menu_server_);
  g_variant_unref(pixmaps_);
  // Released last, as the calls above still use the connection.
  g_object_unref(bus_);
}

void StatusNotifierItem::set_menu(const std::vector<TrayMenuItem>& items) {
  DbusmenuMenuitem* root = DBUSMENU(dbusmenu_menuitem_new)();
  for (const auto& item : items) {
    DbusmenuMenuitem* entry = DBUSMENU(dbusmenu_menuitem_new)();
    DBUSMENU(dbusmenu_menuitem_property_set)(entry, DBUSMENU_MENUITEM_PROP_LABEL, item.text.c_str());
    g_object_set_data_full(G_OBJECT(entry), "zorv-id", g_strdup(item.id.c_str()), g_free);
    // The entry keeps a pointer into this item, so the item must not move while the menu exists.
    g_signal_connect(entry, DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED, G_CALLBACK(on_menu_item_activated),
                     &handlers_.on_menu);
    DBUSMENU(dbusmenu_menuitem_child_append)(root, entry);
    // The root now holds its own reference to the entry, just as the server does to the root
    // below.
    g_object_unref(entry);
  }
  DBUSMENU(dbusmenu_server_set_root)(menu_server_, root);
  g_object_unref(root);
  // The GTK menu gets the same items, for hosts that send ContextMenu instead of drawing the
  // exported menu.
  popup_.set_items(items);
}

// Translates the host's calls into the tray's own click events. Scroll gets its reply and is
// otherwise ignored.
void StatusNotifierItem::on_method(GDBusConnection*, const char*, const char*, const char*, const char* method,
                                   GVariant*, GDBusMethodInvocation* call, gpointer data) {
  auto* self = static_cast<StatusNotifierItem*>(data);
  // Copied before the reply, because replying gives up the invocation, and `method` may belong to
  // it.
  const std::string name = method;
  // Answer first: the host waits for the reply, and showing the window or the menu may take a while.
  g_dbus_method_invocation_return_value(call, nullptr);
  if (name == "Activate") {
    self->handlers_.on_event({TrayEvent::Kind::Click, TrayButton::Left, TrayButtonState::Released});
  } else if (name == "SecondaryActivate") {
    self->handlers_.on_event({TrayEvent::Kind::Click, TrayButton::Middle, TrayButtonState::Released});
  } else if (name == "ContextMenu") {
    // Only hosts that do not draw the exported menu themselves ask for this.
    self->handlers_.on_event({TrayEvent::Kind::Click, TrayButton::Right, TrayButtonState::Released});
    // A call over the bus brings no GDK event to pass along.
    self->popup_.popup(nullptr);
  }
}

// GDBus takes over one reference to the returned value. An unknown name must set `error` along
// with the null result.
GVariant* StatusNotifierItem::on_get_property(GDBusConnection*, const char*, const char*, const char*,
                                              const char* property, GError** error, gpointer data) {
  auto* self = static_cast<StatusNotifierItem*>(data);
  const std::string name = property;
  if (name == "Category") return g_variant_new_string("ApplicationStatus");
  if (name == "Id") return g_variant_new_string(self->id_.c_str());
  if (name == "Title") return g_variant_new_string(self->tooltip_.c_str());
  if (name == "Status") return g_variant_new_string("Active");
  if (name == "WindowId") return g_variant_new_int32(0);
  // The stored value outlives this call, so an extra reference is handed out; the other branches
  // build new values.
  if (name == "IconPixmap") return g_variant_ref(self->pixmaps_);
  if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap") return empty_pixmaps();
  // The fields are icon name, icon images, title and text; only the title is filled.
  if (name == "ToolTip") return g_variant_new("(s@a(iiay)ss)", "", empty_pixmaps(), self->tooltip_.c_str(), "");
  // Tells hosts that a left click should call Activate instead of opening the menu.
  if (name == "ItemIsMenu") return g_variant_new_boolean(FALSE);
  if (name == "Menu") return g_variant_new_object_path(kMenuPath);
  if (name == "IconName" || name == "IconThemePath" || name == "OverlayIconName" || name == "AttentionIconName" ||
      name == "AttentionMovieName")
    return g_variant_new_string("");
  g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
  return nullptr;
}

void StatusNotifierItem::on_name_acquired(GDBusConnection*, const char*, gpointer data) {
  auto* self = static_cast<StatusNotifierItem*>(data);
  self->name_owned_ = true;
  // The name can be lost and acquired again, but the watch is started only once. On a later
  // acquisition the watcher may have been there all along and will not be announced again, so the
  // item registers here.
  if (!self->watch_id_)
    self->watch_id_ = g_bus_watch_name_on_connection(self->bus_, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                                     &StatusNotifierItem::on_watcher_appeared,
                                                     &StatusNotifierItem::on_watcher_vanished, self, nullptr);
  else if (self->watcher_present_)
    self->register_with_watcher();
}

// Also called when the name could not be acquired at all. The watch stays, so watcher_present_
// remains up to date.
void StatusNotifierItem::on_name_lost(GDBusConnection*, const char*, gpointer data) {
  auto* self = static_cast<StatusNotifierItem*>(data);
  self->name_owned_ = false;
  self->set_presence(Presence::Absent);
}

void StatusNotifierItem::on_watcher_appeared(GDBusConnection*, const char*, const char*, gpointer data) {
  auto* self = static_cast<StatusNotifierItem*>(data);
  self->watcher_present_ = true;
  // A restarted watcher knows nothing of earlier items, so every appearance needs a new
  // registration.
  if (self->name_owned_) self->register_with_watcher();
}

// Also runs at the start of the watch when there is no watcher, which settles the presence as
// Absent and lets the XEmbed icon be offered.
void StatusNotifierItem::on_watcher_vanished(GDBusConnection*, const char*, gpointer data) {
  auto* self = static_cast<StatusNotifierItem*>(data);
  self->watcher_present_ = false;
  self->set_presence(Presence::Absent);
}

void StatusNotifierItem::on_watcher_signal(GDBusConnection*, const char*, const char*, const char*, const char* signal,
                                           GVariant*, gpointer data) {
  auto* self = static_cast<StatusNotifierItem*>(data);
  const std::string name = signal;
  // The signal is only a cue to ask again: after one host leaves, another may still be registered.
  if (name == "StatusNotifierHostRegistered" || name == "StatusNotifierHostUnregistered") self->ask_for_host();
}

void StatusNotifierItem::register_with_watcher() {
  g_dbus_connection_call(bus_, kWatcherName, kWatcherPath, kWatcherName, "RegisterStatusNotifierItem",
                         g_variant_new("(s)", bus_name_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                         pending_, &StatusNotifierItem::on_registered, this);
}

namespace {

// The reply of a call to the watcher (nullptr when it failed), or nothing when the call was
// cancelled because the item is gone.
std::optional<GVariant*> watcher_reply(GObject* bus, GAsyncResult* result) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
  // Gives false when there is no error, so success needs no separate test.
  const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  if (error) g_error_free(error);
  if (cancelled) return std::nullopt;
  return reply;
}

}  // namespace

void StatusNotifierItem::on_registered(GObject* bus, GAsyncResult* result, gpointer data) {
  const auto reply = watcher_reply(bus, result);
  // The item no longer exists here, so this check must come before `data` is used.
  if (!reply) return;
  auto* self = static_cast<StatusNotifierItem*>(data);
  if (!*reply) return self->set_presence(Presence::Absent);
  g_variant_unref(*reply);
  self->ask_for_host();
}

// A watcher without a host shows nothing; only a registered host makes the icon visible.
void StatusNotifierItem::ask_for_host() {
  // The watcher or the name may have gone while the registration was under way; their callbacks
  // have already reported Absent.
  if (!watcher_present_ || !name_owned_) return;
  g_dbus_connection_call(bus_, kWatcherName, kWatcherPath, "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", kWatcherName, "IsStatusNotifierHostRegistered"), G_VARIANT_TYPE("(v)"),
                         G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, pending_, &StatusNotifierItem::on_host_answer, this);
}

void StatusNotifierItem::on_host_answer(GObject* bus, GAsyncResult* result, gpointer data) {
  const auto reply = watcher_reply(bus, result);
  if (!reply) return;
  auto* self = static_cast<StatusNotifierItem*>(data);
  bool host = false;
  if (*reply) {
    GVariant* value = nullptr;
    g_variant_get(*reply, "(v)", &value);
    // The "(v)" reply type leaves the inner type open, so it is checked before the value is read
    // as a boolean.
    host = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(*reply);
  }
  // A failed call leaves `host` false and so counts as having no host.
  self->set_presence(host ? Presence::Shown : Presence::Absent);
}

void StatusNotifierItem::set_presence(Presence presence) {
  if (presence == presence_) return;
  // Stored before the handler runs, because DesktopTray's handler reads presence() to decide
  // whether to offer the XEmbed icon.
  presence_ = presence;
  if (handlers_.on_presence) handlers_.on_presence(presence);
}

}  // namespace zorv::shell
