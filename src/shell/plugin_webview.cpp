// plugin:webview — the one web view, filling the main window.
#include "shell/app_impl.h"
#include "shell/plugin_table.h"

namespace zorv::shell {
namespace {

using nlohmann::json;

template <class Query>
PluginHandler on_view(Query query) {
  return now([query](const PluginCall& c) -> CommandResult {
    if (!c.shell.view) return fail("the web view is gone");
    return CommandResult(query(c.shell));
  });
}

}  // namespace

const CommandTable& webview_commands() {
  static const CommandTable table = {
      {"get_all_webviews", on_view([](App::Impl& shell) {
         const std::string label = shell.config.window.label;
         return json::array({json{{"label", label}, {"windowLabel", label}}});
       })},
      {"webview_position", on_view([](App::Impl&) {
         return json{{"x", 0}, {"y", 0}};
       })},
      {"webview_size", on_view([](App::Impl& shell) {
         GtkWidget* widget = GTK_WIDGET(shell.view);
         const int scale = gtk_widget_get_scale_factor(widget);
         return json{{"width", gtk_widget_get_allocated_width(widget) * scale},
                     {"height", gtk_widget_get_allocated_height(widget) * scale}};
       })},
      // Only when the inspector was enabled at start (ZORV_DEVTOOLS).
      {"internal_toggle_devtools", on_view([](App::Impl& shell) {
         WebKitSettings* settings = webkit_web_view_get_settings(shell.view);
         if (!webkit_settings_get_enable_developer_extras(settings)) return json(nullptr);
         WebKitWebInspector* inspector = webkit_web_view_get_inspector(shell.view);
         if (webkit_web_inspector_is_attached(inspector) || webkit_web_inspector_get_web_view(inspector))
           webkit_web_inspector_close(inspector);
         else
           webkit_web_inspector_show(inspector);
         return json(nullptr);
       })},
  };
  return table;
}

}  // namespace zorv::shell
