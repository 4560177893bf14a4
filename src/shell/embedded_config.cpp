// The configuration files and the page assets linked into the executable at build time.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "shell/app_config.h"
#include "shell/embedded_assets.h"

extern "C" {
extern const unsigned char zorv_config_app_json[];
extern const unsigned long zorv_config_app_json_size;
extern const unsigned char zorv_config_capability_json[];
extern const unsigned long zorv_config_capability_json_size;
extern const unsigned char zorv_config_deployment_json[];
extern const unsigned long zorv_config_deployment_json_size;
extern const unsigned char zorv_icon_png[];
extern const unsigned long zorv_icon_png_size;
}

namespace zorv::shell {
namespace {

std::string blob(const unsigned char* data, unsigned long size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

std::string read_override_file() {
  const char* path = std::getenv("ZORV_SETTINGS_FILE");
  if (!path || !*path) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot read the settings file ") + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

AssetTable embedded_assets() {
  AssetTable table;
  for (size_t i = 0; i < kEmbeddedAssetCount; ++i) {
    const EmbeddedAsset& a = kEmbeddedAssets[i];
    table.add(a.key, {std::string_view(reinterpret_cast<const char*>(a.data), *a.size), mime_for_path(a.key)});
  }
  return table;
}

AppConfig build_embedded_app_config() {
  AppConfig config = build_app_config(blob(zorv_config_app_json, zorv_config_app_json_size),
                                      blob(zorv_config_capability_json, zorv_config_capability_json_size),
                                      blob(zorv_config_deployment_json, zorv_config_deployment_json_size),
                                      read_override_file());
  config.assets = embedded_assets();
  config.window_icon_png = blob(zorv_icon_png, zorv_icon_png_size);
  return config;
}

}  // namespace zorv::shell
