#include "acl.h"

namespace zorv::shell {

CapabilityTable CapabilityTable::from_json(const nlohmann::json& capability) {
  CapabilityTable table;
  for (const auto& w : capability.value("windows", nlohmann::json::array()))
    table.windows_.insert(w.get<std::string>());
  // Only the embedded page is ever granted anything; a file naming other origins grants them nothing.
  table.embedded_only_ = true;
  const nlohmann::json permissions = capability.value("permissions", nlohmann::json::object());
  for (const auto& [plugin, commands] : permissions.items())
    for (const auto& c : commands) table.permissions_[plugin].insert(c.get<std::string>());
  return table;
}

bool CapabilityTable::allows(const CallOrigin& origin, const std::string& command) const {
  if (embedded_only_ && !origin.embedded_page) return false;
  if (!windows_.contains(origin.window_label)) return false;
  std::string plugin, name;
  if (!split_plugin_command(command, plugin, name)) return false;
  auto it = permissions_.find(plugin);
  return it != permissions_.end() && it->second.contains(name);
}

bool split_plugin_command(const std::string& name, std::string& plugin, std::string& command) {
  static const std::string kPrefix = "plugin:";
  if (!name.starts_with(kPrefix)) return false;
  const auto bar = name.find('|', kPrefix.size());
  if (bar == std::string::npos) return false;
  plugin = name.substr(kPrefix.size(), bar - kPrefix.size());
  command = name.substr(bar + 1);
  return !plugin.empty() && !command.empty();
}

std::string not_allowed_message(const std::string& name) { return "Command " + name + " not allowed by ACL"; }
std::string not_found_message(const std::string& name) { return "Command " + name + " not found"; }

}  // namespace zorv::shell
