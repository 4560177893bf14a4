/*
 * Turns the configuration texts into one AppConfig and derives the content security policy from
 * such settings. build_app_config parses the texts, lays the overrides over the deployment
 * settings and turns JSON exceptions into a failed Result, so a half-filled config is never handed
 * out. build_csp works on the deployment settings, from which build_connect_src takes the backend
 * and provider origins. No state is kept between calls.
 */
#include "app_config.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zorv::shell {

std::string url_origin(const std::string& url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string::npos || scheme_end == 0) return {};
  const auto host_end = url.find_first_of("/?#", scheme_end + 3);
  return url.substr(0, host_end);
}

std::string build_connect_src(const nlohmann::json& deployment) {
  std::vector<std::string> parts = {"connect-src", "'self'", "ipc:", "http://ipc.localhost"};
  const std::string backend = url_origin(deployment.value("backendUrl", ""));
  if (!backend.empty()) {
    parts.push_back(backend);
    // The realtime channel of the backend runs over WebSocket on the same host.
    if (backend.starts_with("https://"))
      parts.push_back("wss://" + backend.substr(8));
    else if (backend.starts_with("http://"))
      parts.push_back("ws://" + backend.substr(7));
  }
  for (const char* provider : {"deepseek", "siliconflow", "gemini", "groq", "openai"}) {
    const auto& providers = deployment.value("providers", nlohmann::json::object());
    // A missing provider map or entry gives an empty text, hence an empty origin, and adds nothing
    // to the policy.
    const std::string origin = url_origin(providers.value(provider, ""));
    if (!origin.empty()) parts.push_back(origin);
  }
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += ' ';
    out += p;
  }
  return out;
}

std::string build_csp(const std::vector<std::string>& directives, const nlohmann::json& deployment) {
  std::string csp;
  for (const auto& d : directives) {
    if (!csp.empty()) csp += "; ";
    // Only an entry that is exactly "connect-src" is replaced; one that already lists sources
    // passes unchanged and gets no deployment origins.
    csp += d == "connect-src" ? build_connect_src(deployment) : d;
  }
  return csp;
}

nlohmann::json merge_settings(nlohmann::json base, const nlohmann::json& overrides) {
  if (!overrides.is_object()) return base;
  for (const auto& [key, value] : overrides.items()) {
    // contains comes first because base[key] would insert a null. {"a":{"x":3}} over
    // {"a":{"x":1,"y":2}} gives {"a":{"x":3,"y":2}}; a null override replaces the value rather
    // than removing the key.
    if (value.is_object() && base.contains(key) && base[key].is_object())
      base[key] = merge_settings(base[key], value);
    else
      base[key] = value;
  }
  return base;
}

namespace {

AppConfig read_app_config(const std::string& app_json, const std::string& capability_json,
                          const std::string& deployment_json, const std::string& settings_override_json) {
  const auto app = nlohmann::json::parse(app_json);
  const auto capability = nlohmann::json::parse(capability_json);
  AppConfig config;
  config.product_name = app.at("productName").get<std::string>();
  config.version = app.at("version").get<std::string>();
  config.identifier = app.at("identifier").get<std::string>();

  const auto& w = app.at("app").at("windows").at(0);
  // A missing key takes the fallback given here, not WindowConfig's initialiser: without
  // "decorations" the result is true, although the struct starts with false. A present value of an
  // incompatible type still throws.
  config.window.label = w.value("label", "main");
  config.window.url = w.value("url", "index.html");
  config.window.title = w.value("title", config.product_name);
  config.window.width = w.value("width", 400);
  config.window.height = w.value("height", 500);
  config.window.resizable = w.value("resizable", true);
  config.window.maximizable = w.value("maximizable", true);
  config.window.minimizable = w.value("minimizable", true);
  config.window.closable = w.value("closable", true);
  config.window.decorations = w.value("decorations", true);
  config.window.transparent = w.value("transparent", false);
  config.window.always_on_top = w.value("alwaysOnTop", false);
  config.window.skip_taskbar = w.value("skipTaskbar", false);
  config.window.visible = w.value("visible", true);
  config.window.focus = w.value("focus", true);
  config.window.maximized = w.value("maximized", false);
  config.window.zoom_hotkeys = w.value("zoomHotkeysEnabled", false);

  config.csp_directives = app.at("app").at("security").at("csp").get<std::vector<std::string>>();
  config.deployment = nlohmann::json::parse(deployment_json);
  // Empty text means no overrides; parsing it would throw.
  if (!settings_override_json.empty())
    config.deployment = merge_settings(config.deployment, nlohmann::json::parse(settings_override_json));
  config.capabilities = CapabilityTable::from_json(capability);
  config.opener_scope = OpenerScope(capability.value("openerScope", std::vector<std::string>{}));
  return config;
}

}  // namespace

Result<AppConfig> build_app_config(const std::string& app_json, const std::string& capability_json,
                                   const std::string& deployment_json, const std::string& settings_override_json) {
  // The JSON reader reports a missing key or a wrong type by throwing; it ends here.
  try {
    return read_app_config(app_json, capability_json, deployment_json, settings_override_json);
  } catch (const nlohmann::json::exception& e) {
    return fail(e.what());
  }
}

}  // namespace zorv::shell
