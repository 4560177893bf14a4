// Commands the capability tables grant but this program does not offer: native menus, image
// resources and the tray's handles. No page code calls them; each answers plainly
// that it is not supported, which the page can tell apart from a command that does not exist.
#include "shell/plugin_table.h"

namespace zorv::shell {

CommandTable refusing(std::initializer_list<const char*> commands) {
  CommandTable table;
  for (const char* command : commands)
    table.emplace(command, now([](const PluginCall& c) -> CommandResult {
                    return fail(c.name + " is not supported by this program");
                  }));
  return table;
}

const CommandTable& image_commands() {
  static const CommandTable table = refusing({"from_bytes", "from_path", "new", "rgba", "size"});
  return table;
}

const CommandTable& menu_commands() {
  static const CommandTable table = refusing({"append",
                                              "create_default",
                                              "insert",
                                              "is_checked",
                                              "is_enabled",
                                              "items",
                                              "popup",
                                              "prepend",
                                              "remove",
                                              "remove_at",
                                              "set_accelerator",
                                              "set_as_app_menu",
                                              "set_as_help_menu_for_nsapp",
                                              "set_as_window_menu",
                                              "set_as_windows_menu_for_nsapp",
                                              "set_checked",
                                              "set_enabled",
                                              "set_icon",
                                              "set_text",
                                              "text"});
  return table;
}

}  // namespace zorv::shell
