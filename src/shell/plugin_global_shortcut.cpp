// plugin:global-shortcut — system-wide hotkeys; the grabber is made at the page's first call.
#include "shell/app_impl.h"
#include "shell/global_shortcuts_x11.h"
#include "shell/plugin_table.h"

namespace zorv::shell {
namespace {

// The three commands share one GlobalShortcuts, owned by the shell; its callback keeps a reference
// to that shell. The command pointer is captured as it is, so it must outlive the handler, as a
// string literal does.
PluginHandler shortcuts(const char* command) {
  return now([command](const PluginCall& c) -> CommandResult {
    App::Impl& shell = c.shell;
    if (!shell.global_shortcuts)
      shell.global_shortcuts = std::make_unique<GlobalShortcuts>(
          make_x11_key_grabber(),
          [&shell](long channel, const nlohmann::json& message) { shell.events.send_channel(channel, message); });
    // Dereferenced unchecked: handle must know every name registered below.
    return *shell.global_shortcuts->handle(command, c.name, c.args);
  });
}

}  // namespace

const CommandTable& global_shortcut_commands() {
  static const CommandTable table = {
      {"register", shortcuts("register")},
      {"unregister", shortcuts("unregister")},
      {"is_registered", shortcuts("is_registered")},
  };
  return table;
}

}  // namespace zorv::shell
