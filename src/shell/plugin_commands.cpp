// The framework's own commands and the plugins' commands, reached as "plugin:NAME|COMMAND"
// once the capability tables allowed the call: a lookup in the plugin's command table.
#include "shell/acl.h"
#include "shell/app_impl.h"
#include "shell/plugin_table.h"

namespace zorv::shell {

// Holds pointers to the tables, which are function-local statics, so each pointer stays valid
// after this map is built. A key must equal the plugin part of the command name, or the lookup
// misses.
const std::map<std::string, const CommandTable*>& plugin_command_tables() {
  static const std::map<std::string, const CommandTable*> tables = {
      {"app", &app_commands()},
      {"event", &event_commands()},
      {"global-shortcut", &global_shortcut_commands()},
      {"image", &image_commands()},
      {"menu", &menu_commands()},
      {"opener", &opener_commands()},
      {"path", &path_commands()},
      {"process", &process_commands()},
      {"resources", &resources_commands()},
      {"store", &store_commands()},
      {"tray", &tray_commands()},
      {"updater", &updater_commands()},
      {"webview", &webview_commands()},
      {"window", &window_commands()},
  };
  return tables;
}

// "plugin:store|get" splits into "store" and "get". A plugin that has_plugin turns down, one
// without a table and an unknown command all get the same not-found answer.
void App::Impl::handle_plugin(const std::string& name, const nlohmann::json& args, const ReplyPtr& reply) {
  std::string plugin, command;
  split_plugin_command(name, plugin, command);
  const auto& tables = plugin_command_tables();
  const auto table = has_plugin(plugin) ? tables.find(plugin) : tables.end();
  if (table == tables.end()) return reply->send(fail(not_found_message(name)));
  const auto handler = table->second->find(command);
  if (handler == table->second->end()) return reply->send(fail(not_found_message(name)));
  // The handler sends the reply itself. PluginCall holds only references, so a handler that
  // answers later must copy what it needs.
  handler->second(PluginCall{*this, name, args, reply});
}

}  // namespace zorv::shell
