#pragma once
// Which framework and plugin commands a window's page may call.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zorv::shell {

struct CallOrigin {
  std::string window_label;
  bool embedded_page = false;  // the call came from our own asset scheme, not a remote page
};

class CapabilityTable {
 public:
  // Reads a capability file: {"windows": [...], "origins": ["embedded"], "permissions": {plugin: [commands]}}.
  static CapabilityTable from_json(const nlohmann::json& capability);

  // `command` is the full name, "plugin:" + plugin + "|" + command.
  bool allows(const CallOrigin& origin, const std::string& command) const;

 private:
  std::set<std::string> windows_;
  bool embedded_only_ = true;
  std::map<std::string, std::set<std::string>> permissions_;
};

// Splits "plugin:store|get" into ("store", "get"); false when the name is not of that shape.
bool split_plugin_command(const std::string& name, std::string& plugin, std::string& command);

// The framework's refusal text for a command the tables do not grant.
std::string not_allowed_message(const std::string& name);
std::string not_found_message(const std::string& name);

}  // namespace zorv::shell
