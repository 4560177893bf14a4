#include "app_paths.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>

namespace zorv {
namespace {

std::filesystem::path home_dir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

// The XDG rule: the variable when it holds an absolute path, else the fallback under HOME.
std::filesystem::path xdg_dir(const char* variable, const char* fallback_under_home) {
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  return home_dir() / fallback_under_home;
}

}  // namespace

std::filesystem::path app_config_dir() { return xdg_dir("XDG_CONFIG_HOME", ".config") / kAppIdentifier; }
std::filesystem::path app_data_dir() { return xdg_dir("XDG_DATA_HOME", ".local/share") / kAppIdentifier; }

}  // namespace zorv
