// plugin:app — what the page may ask about the application itself.
#include "shell/app_impl.h"
#include "shell/plugin_table.h"

namespace zorv::shell {

// Built at the first call and kept, so the reference stays valid. The version and identifier are
// read from the shell's config at each call, while the bundle type and the single-window answer
// are constants. The two listener commands record nothing and answer null, so a page calling them
// sees success.
const CommandTable& app_commands() {
  static const CommandTable table = {
      {"version", now([](const PluginCall& c) -> CommandResult { return CommandResult(c.shell.config.version); })},
      {"identifier",
       now([](const PluginCall& c) -> CommandResult { return CommandResult(c.shell.config.identifier); })},
      {"framework_version",
       now([](const PluginCall& c) -> CommandResult { return CommandResult(c.shell.config.version); })},
      {"bundle_type", now([](const PluginCall&) -> CommandResult { return CommandResult("deb"); })},
      {"supports_multiple_windows", now([](const PluginCall&) -> CommandResult { return CommandResult(false); })},
      {"register_listener", now([](const PluginCall&) -> CommandResult { return CommandResult(nullptr); })},
      {"remove_listener", now([](const PluginCall&) -> CommandResult { return CommandResult(nullptr); })},
  };
  return table;
}

}  // namespace zorv::shell
