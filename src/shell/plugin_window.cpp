// plugin:window — the one main window: what the page's title bar does and what it may ask.
#include <gdk/gdk.h>

#include "shell/app_impl.h"
#include "shell/plugin_table.h"

namespace zorv::shell {
namespace {

using nlohmann::json;

// A command on the main window; there is no other, and none before it exists.
template <class Body>
PluginHandler on_window(Body body) {
  return now([body](const PluginCall& c) -> CommandResult {
    if (!c.shell.window) return fail("the window is gone");
    return body(*c.shell.window, c);
  });
}

template <class Query>
PluginHandler query(Query query) {
  return on_window([query](MainWindow& w, const PluginCall&) -> CommandResult { return CommandResult(query(w)); });
}

int scale_of(MainWindow& w) { return gtk_widget_get_scale_factor(GTK_WIDGET(w.gtk())); }

json size_json(MainWindow& w) {
  int width = 0, height = 0;
  gtk_window_get_size(w.gtk(), &width, &height);
  const int scale = scale_of(w);
  return {{"width", width * scale}, {"height", height * scale}};
}

json position_json(MainWindow& w) {
  const WindowFrame frame = w.frame().value_or(WindowFrame{});
  return {{"x", frame.x}, {"y", frame.y}};
}

json monitor_json(GdkMonitor* monitor, int scale) {
  if (!monitor) return nullptr;
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  const char* model = gdk_monitor_get_model(monitor);
  return {{"name", model ? json(model) : json(nullptr)},
          {"position", {{"x", area.x * scale}, {"y", area.y * scale}}},
          {"size", {{"width", area.width * scale}, {"height", area.height * scale}}},
          {"scaleFactor", static_cast<double>(gdk_monitor_get_scale_factor(monitor))}};
}

GdkDisplay* display_of(MainWindow& w) { return gtk_widget_get_display(GTK_WIDGET(w.gtk())); }

// {"Logical": {width, height}} or {"Physical": {width, height}}, the size in pixels of the window.
CommandResult set_size(MainWindow& w, const PluginCall& c) {
  auto value = value_arg(c.args, c.name, "value");
  if (!value) return fail(value.error());
  const json& v = *value.value();
  const bool physical = v.is_object() && v.contains("Physical");
  if (!v.is_object() || (!physical && !v.contains("Logical")))
    return fail(argument_error(c.name, "value", json_type_mismatch(v, "a Logical or Physical size")));
  const json& size = v.at(physical ? "Physical" : "Logical");
  auto width = number_arg(size, c.name, "width");
  if (!width) return fail(width.error());
  auto height = number_arg(size, c.name, "height");
  if (!height) return fail(height.error());
  const double scale = physical ? scale_of(w) : 1;
  const double logical_width = width.value() / scale, logical_height = height.value() / scale;
  if (!(logical_width >= 1 && logical_height >= 1 && logical_width <= 65535 && logical_height <= 65535))
    return fail("invalid window size");
  gtk_window_resize(w.gtk(), static_cast<int>(logical_width), static_cast<int>(logical_height));
  return CommandResult(nullptr);
}

CommandResult not_on_this_system(const PluginCall& c) { return fail(c.name + " is not supported on this system"); }

}  // namespace

const CommandTable& window_commands() {
  static const CommandTable table = {
      {"close", on_window([](MainWindow&, const PluginCall& c) -> CommandResult {
         c.shell.app.quit(0);
         return CommandResult(nullptr);
       })},
      {"hide", on_window([](MainWindow& w, const PluginCall&) -> CommandResult { return answer_from(w.hide()); })},
      {"minimize", on_window([](MainWindow& w, const PluginCall&) -> CommandResult {
         gtk_window_iconify(w.gtk());
         return CommandResult(nullptr);
       })},
      {"start_dragging",
       on_window([](MainWindow& w, const PluginCall&) -> CommandResult { return answer_from(w.start_dragging()); })},
      {"internal_toggle_maximize", on_window([](MainWindow& w, const PluginCall&) -> CommandResult {
         if (w.maximized)
           gtk_window_unmaximize(w.gtk());
         else
           gtk_window_maximize(w.gtk());
         return CommandResult(nullptr);
       })},
      {"set_ignore_cursor_events", on_window([](MainWindow& w, const PluginCall& c) -> CommandResult {
         auto ignore = bool_arg(c.args, c.name, "value");
         if (!ignore) return fail(ignore.error());
         w.set_ignore_cursor_events(ignore.value());
         return CommandResult(nullptr);
       })},
      {"set_title", on_window([](MainWindow& w, const PluginCall& c) -> CommandResult {
         auto title = string_arg(c.args, c.name, "value");
         if (!title) return fail(title.error());
         gtk_window_set_title(w.gtk(), title.value().c_str());
         return CommandResult(nullptr);
       })},
      {"set_size", on_window(set_size)},
      {"set_content_protected", on_window([](MainWindow&, const PluginCall& c) -> CommandResult {
         auto protect = bool_arg(c.args, c.name, "value");
         if (!protect) return fail(protect.error());
         // X11 offers no way to keep a window out of other programs' screenshots.
         if (protect.value())
           return fail(
               "content protection is not supported on this system: the window cannot be hidden from screen capture");
         return CommandResult(nullptr);
       })},
      {"title",
       query([](MainWindow& w) { return json(gtk_window_get_title(w.gtk()) ? gtk_window_get_title(w.gtk()) : ""); })},
      {"scale_factor", query([](MainWindow& w) { return json(static_cast<double>(scale_of(w))); })},
      {"inner_size", query(size_json)},
      {"outer_size", query(size_json)},
      {"inner_position", query(position_json)},
      {"outer_position", query(position_json)},
      {"is_visible",
       query([](MainWindow& w) { return json(static_cast<bool>(gtk_widget_get_visible(GTK_WIDGET(w.gtk())))); })},
      {"is_maximized", query([](MainWindow& w) { return json(w.maximized); })},
      {"is_minimized", query([](MainWindow& w) { return json(w.minimized); })},
      {"is_fullscreen", query([](MainWindow& w) { return json(w.fullscreen); })},
      {"is_focused", query([](MainWindow& w) { return json(static_cast<bool>(gtk_window_is_active(w.gtk()))); })},
      {"is_decorated", query([](MainWindow& w) { return json(static_cast<bool>(gtk_window_get_decorated(w.gtk()))); })},
      {"is_resizable", query([](MainWindow& w) { return json(static_cast<bool>(gtk_window_get_resizable(w.gtk()))); })},
      {"is_enabled",
       query([](MainWindow& w) { return json(static_cast<bool>(gtk_widget_get_sensitive(GTK_WIDGET(w.gtk())))); })},
      {"is_always_on_top",
       now([](const PluginCall& c) -> CommandResult { return CommandResult(c.shell.config.window.always_on_top); })},
      {"is_closable",
       now([](const PluginCall& c) -> CommandResult { return CommandResult(c.shell.config.window.closable); })},
      {"is_maximizable",
       now([](const PluginCall& c) -> CommandResult { return CommandResult(c.shell.config.window.maximizable); })},
      {"is_minimizable",
       now([](const PluginCall& c) -> CommandResult { return CommandResult(c.shell.config.window.minimizable); })},
      {"theme", query([](MainWindow&) {
         gboolean dark = FALSE;
         g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
         return json(dark ? "dark" : "light");
       })},
      {"get_all_windows", now([](const PluginCall& c) -> CommandResult {
         return CommandResult(c.shell.window ? json::array({c.shell.window->label()}) : json::array());
       })},
      {"cursor_position", query([](MainWindow& w) {
         GdkSeat* seat = gdk_display_get_default_seat(display_of(w));
         int x = 0, y = 0;
         if (GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr)
           gdk_device_get_position(pointer, nullptr, &x, &y);
         const int scale = scale_of(w);
         return json{{"x", static_cast<double>(x * scale)}, {"y", static_cast<double>(y * scale)}};
       })},
      {"current_monitor", query([](MainWindow& w) {
         GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.gtk()));
         return monitor_json(gdk ? gdk_display_get_monitor_at_window(display_of(w), gdk) : nullptr, scale_of(w));
       })},
      {"primary_monitor",
       query([](MainWindow& w) { return monitor_json(gdk_display_get_primary_monitor(display_of(w)), scale_of(w)); })},
      {"available_monitors", query([](MainWindow& w) {
         GdkDisplay* display = display_of(w);
         json list = json::array();
         for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i)
           list.push_back(monitor_json(gdk_display_get_monitor(display, i), scale_of(w)));
         return list;
       })},
      {"monitor_from_point", on_window([](MainWindow& w, const PluginCall& c) -> CommandResult {
         auto x = number_arg(c.args, c.name, "x");
         if (!x) return fail(x.error());
         auto y = number_arg(c.args, c.name, "y");
         if (!y) return fail(y.error());
         const int scale = scale_of(w);
         GdkDisplay* display = display_of(w);
         for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
           GdkMonitor* monitor = gdk_display_get_monitor(display, i);
           GdkRectangle area;
           gdk_monitor_get_geometry(monitor, &area);
           const double px = x.value() / scale, py = y.value() / scale;
           if (px >= area.x && px < area.x + area.width && py >= area.y && py < area.y + area.height)
             return CommandResult(monitor_json(monitor, scale));
         }
         return CommandResult(nullptr);
       })},
      // Android's activity and iOS's scene have no counterpart on a Linux desktop.
      {"activity_name", now(not_on_this_system)},
      {"scene_identifier", now(not_on_this_system)},
  };
  return table;
}

}  // namespace zorv::shell
