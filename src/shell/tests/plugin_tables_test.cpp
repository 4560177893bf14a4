// The capability tables and the plugins' command tables must agree: a granted command without
// a handler would answer "not found", a handler that nothing grants could never be reached.
#include <gtest/gtest.h>

#include <fstream>

#include "shell/acl.h"
#include "shell/plugin_table.h"

namespace zorv::shell {
namespace {

nlohmann::json capability_file() {
  std::ifstream in(std::string(ZORV_CONFIG_DIR) + "/capabilities/main.json");
  return nlohmann::json::parse(in);
}

TEST(PluginTables, EveryGrantedCommandHasAHandlerAndEveryHandlerIsGranted) {
  const nlohmann::json capability = capability_file();
  const CapabilityTable granted = CapabilityTable::from_json(capability);
  const auto& tables = plugin_command_tables();
  std::size_t grants = 0;
  for (const auto& [plugin, commands] : capability.at("permissions").items()) {
    const auto table = tables.find(plugin);
    ASSERT_NE(table, tables.end()) << "no command table for the granted plugin " << plugin;
    for (const auto& command : commands) {
      ++grants;
      EXPECT_TRUE(table->second->contains(command.get<std::string>()))
          << "plugin:" << plugin << "|" << command.get<std::string>() << " is granted but has no handler";
    }
  }
  std::size_t handlers = 0;
  for (const auto& [plugin, table] : tables)
    for (const auto& [command, handler] : *table) {
      ++handlers;
      const std::string name = "plugin:" + plugin + "|" + command;
      EXPECT_TRUE(granted.allows({"main", true}, name)) << name << " has a handler that no capability grants";
    }
  EXPECT_EQ(handlers, grants);
}

}  // namespace
}  // namespace zorv::shell
