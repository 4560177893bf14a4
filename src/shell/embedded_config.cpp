// The configuration files and the page assets linked into the executable at build time.
#include <cstdlib>

#include "shell/app_config.h"
#include "shell/embedded_assets.h"
#include "shell/file_io.h"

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

Result<std::string> read_override_file() {
  const char* path = std::getenv("ZORV_SETTINGS_FILE");
  if (!path || !*path) return std::string();
  auto text = read_whole_file(path);
  if (!text) return fail(std::string("cannot read the settings file ") + path + ": " + text.error());
  return text;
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

Result<AppConfig> build_embedded_app_config() {
  auto overrides = read_override_file();
  if (!overrides) return fail(overrides.error());
  auto config =
      build_app_config(blob(zorv_config_app_json, zorv_config_app_json_size),
                       blob(zorv_config_capability_json, zorv_config_capability_json_size),
                       blob(zorv_config_deployment_json, zorv_config_deployment_json_size), overrides.value());
  if (!config) return config;
  config.value().assets = embedded_assets();
  config.value().window_icon_png = blob(zorv_icon_png, zorv_icon_png_size);
  return config;
}

}  // namespace zorv::shell
