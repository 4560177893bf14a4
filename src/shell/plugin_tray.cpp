// plugin:tray — whether the desktop shows the tray icon; the tray's own handles are not offered.
#include "shell/app_impl.h"
#include "shell/plugin_table.h"
#include "shell/tray_menu.h"

namespace zorv::shell {

const CommandTable& tray_commands() {
  static const CommandTable table = [] {
    CommandTable t = refusing({"get_by_id", "remove_by_id", "set_icon", "set_icon_as_template",
                               "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click",
                               "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"});
    // Where no tray host shows the icon, hiding the window would leave no way back to it.
    t.emplace("is_shown", now([](const PluginCall& c) {
                auto id = string_arg(c.args, c.name, "id");
                if (!id) return CommandResult(fail(id.error()));
                return CommandResult(id.value() == kTrayId && c.shell.tray.is_shown());
              }));
    return t;
  }();
  return table;
}

}  // namespace zorv::shell
