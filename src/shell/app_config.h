#pragma once
// The generated application context: identity, the main window, the content security policy,
// the capability tables, the deployment settings and the embedded page assets.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/acl.h"
#include "shell/assets.h"
#include "shell/opener_scope.h"
#include "shell/result.h"

namespace zorv::shell {

struct WindowConfig {
  std::string label = "main";
  std::string url = "index.html";
  std::string title;
  int width = 400;
  int height = 500;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool decorations = false;
  bool transparent = true;
  bool always_on_top = true;
  bool skip_taskbar = false;
  bool visible = true;
  bool focus = true;
  bool maximized = false;
  bool zoom_hotkeys = false;
};

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  WindowConfig window;
  std::vector<std::string> csp_directives;  // from the configuration; "connect-src" is completed below
  nlohmann::json deployment;                // backend, provider roots, support address, updater
  CapabilityTable capabilities;
  OpenerScope opener_scope{{}};
  AssetTable assets;
  std::string window_icon_png;  // bytes of the default window icon (also the tray icon)
};

// The connect-src origins the deployment settings allow: 'self', ipc:, the IPC origin, the
// backend over https and wss, then each provider's API origin.
std::string build_connect_src(const nlohmann::json& deployment);
// The whole policy, directives joined by "; ".
std::string build_csp(const std::vector<std::string>& directives, const nlohmann::json& deployment);

// The origin ("scheme://host[:port]") of an absolute URL; empty when it has none.
std::string url_origin(const std::string& url);

// Merges the overrides of a settings file over the built-in deployment settings (objects merge
// key by key, everything else is replaced).
nlohmann::json merge_settings(nlohmann::json base, const nlohmann::json& overrides);

// Builds the context from the configuration files given as text; fails on malformed input.
Result<AppConfig> build_app_config(const std::string& app_json, const std::string& capability_json,
                                   const std::string& deployment_json, const std::string& settings_override_json);

// Builds the context linked into this executable; the environment variable ZORV_SETTINGS_FILE
// may name a JSON file whose keys override the built-in deployment settings.
Result<AppConfig> build_embedded_app_config();

}  // namespace zorv::shell
