// The framework's own commands and the plugins' commands, reached as "plugin:NAME|COMMAND"
// once the capability tables allowed the call.
#include <gio/gio.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <vector>

#include "shell/app_impl.h"
#include "shell/global_shortcuts_x11.h"
#include "shell/json_args.h"
#include "shell/updater.h"
#include "shell/updater_http.h"

namespace zorv::shell {
namespace {

using nlohmann::json;

// Collects what a plugin command needs from its arguments, with the framework's wording.
struct Args {
  const std::string& name;
  const json& args;
  std::string error;

  const json* field(const char* key) {
    if (!args.is_object() || !args.contains(key)) {
      if (error.empty()) error = "invalid args `" + std::string(key) + "` for command `" + name + "`: missing required key " + key;
      return nullptr;
    }
    return &args.at(key);
  }
  std::string text(const char* key) {
    const json* v = field(key);
    if (v && !v->is_string()) {
      if (error.empty()) error = "invalid args `" + std::string(key) + "` for command `" + name + "`: expected a string";
      return {};
    }
    return v ? v->get<std::string>() : std::string();
  }
  long number(const char* key) {
    const json* v = field(key);
    if (v && !v->is_number_integer()) {
      if (error.empty()) error = "invalid args `" + std::string(key) + "` for command `" + name + "`: expected an integer";
      return 0;
    }
    return v ? v->get<long>() : 0;
  }
  bool flag(const char* key) {
    const json* v = field(key);
    if (v && !v->is_boolean()) {
      if (error.empty()) error = "invalid args `" + std::string(key) + "` for command `" + name + "`: expected a boolean";
      return false;
    }
    return v && v->get<bool>();
  }
};

CommandResult from(const std::variant<json, std::string>& v) {
  if (std::holds_alternative<std::string>(v)) return CommandResult::failure(std::get<std::string>(v));
  return CommandResult::success(std::get<json>(v));
}
CommandResult from(const std::optional<std::string>& error) {
  return error ? CommandResult::failure(*error) : CommandResult::success();
}

std::vector<std::string> saved_argv;

updater::PendingUpdates pending_updates;

std::string deployment_text(const AppConfig& config, const char* key) {
  const auto& d = config.deployment;
  return d.is_object() && d.contains(key) && d[key].is_string() ? d[key].get<std::string>() : std::string();
}

// Downloads and verifies the package of `release`, reporting progress to `channel` when given.
std::variant<std::string, std::string> fetch_package(EventHub& events, std::optional<long> channel,
                                                     const updater::Release& release, const std::string& pubkey) {
  auto send = [&](json message) {
    if (channel) events.send_channel(*channel, message);
  };
  std::string bytes;
  auto failed = updater::make_curl_downloader()->get(
      release.url, bytes,
      [&](std::optional<std::uint64_t> length) {
        json data = json::object();
        if (length) data["contentLength"] = *length;
        send(json{{"event", "Started"}, {"data", data}});
      },
      [&](std::size_t n) { send(json{{"event", "Progress"}, {"data", {{"chunkLength", n}}}}); });
  if (failed) return std::variant<std::string, std::string>(std::in_place_index<1>, *failed);
  send(json{{"event", "Finished"}});
  if (auto bad = updater::verify_signature(bytes, release.signature, pubkey))
    return std::variant<std::string, std::string>(std::in_place_index<1>, *bad);
  return std::variant<std::string, std::string>(std::in_place_index<0>, std::move(bytes));
}

std::optional<std::string> install_package(const std::string& bytes) {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "cannot find the running program: " + ec.message();
  // After an earlier install the running file is no longer linked and the kernel marks its
  // name; the program now lives under the plain name.
  std::string path = exe.string();
  static constexpr std::string_view deleted = " (deleted)";
  if (path.ends_with(deleted)) path.resize(path.size() - deleted.size());
  return updater::replace_file(path, bytes);
}

}  // namespace

void remember_command_line(int argc, char** argv) { saved_argv.assign(argv, argv + argc); }

void App::Impl::handle_plugin(const std::string& name, const json& args, const ReplyPtr& reply) {
  std::string plugin, command;
  split_plugin_command(name, plugin, command);
  Args a{name, args, {}};
  if (!plugins.contains(plugin)) return reply->send(CommandResult::failure(not_found_message(name)));
  auto answer = [&](CommandResult result) {
    if (!a.error.empty()) result = CommandResult::failure(a.error);
    reply->send(result);
  };

  if (plugin == "app") {
    if (command == "version") return answer(CommandResult::success(config.version));
    if (command == "identifier") return answer(CommandResult::success(config.identifier));
    if (command == "framework_version") return answer(CommandResult::success(config.version));
    if (command == "bundle_type") return answer(CommandResult::success("deb"));
    if (command == "supports_multiple_windows") return answer(CommandResult::success(false));
    if (command == "register_listener" || command == "remove_listener") return answer(CommandResult::success());
  }

  if (plugin == "event") {
    if (command == "listen") {
      const std::string event = a.text("event");
      return answer(a.error.empty() ? CommandResult::success(events.add_listener(event)) : CommandResult::success());
    }
    if (command == "unlisten") {
      const std::string event = a.text("event");
      const long id = a.number("eventId");
      if (a.error.empty()) events.remove_listener(event, id);
      return answer(CommandResult::success());
    }
    if (command == "emit" || command == "emit_to") {
      const std::string event = a.text("event");
      if (a.error.empty()) events.emit(event, args.value("payload", json(nullptr)));
      return answer(CommandResult::success());
    }
  }

  if (plugin == "window" && window) {
    MainWindow& w = *window;
    GtkWindow* gw = w.gtk();
    if (command == "close") {
      app.quit(0);
      return answer(CommandResult::success());
    }
    if (command == "hide") return answer(from(w.hide()));
    if (command == "minimize") {
      gtk_window_iconify(gw);
      return answer(CommandResult::success());
    }
    if (command == "start_dragging") return answer(from(w.start_dragging()));
    if (command == "set_ignore_cursor_events") {
      const bool ignore = a.flag("value");
      if (a.error.empty()) w.set_ignore_cursor_events(ignore);
      return answer(CommandResult::success());
    }
    if (command == "set_title") {
      const std::string title = a.text("value");
      if (a.error.empty()) gtk_window_set_title(gw, title.c_str());
      return answer(CommandResult::success());
    }
    if (command == "title") return answer(CommandResult::success(gtk_window_get_title(gw) ? gtk_window_get_title(gw) : ""));
    if (command == "scale_factor")
      return answer(CommandResult::success(static_cast<double>(gtk_widget_get_scale_factor(GTK_WIDGET(gw)))));
    if (command == "inner_size" || command == "outer_size") {
      const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(gw));
      int width = 0, height = 0;
      gtk_window_get_size(gw, &width, &height);
      return answer(CommandResult::success(json{{"width", width * scale}, {"height", height * scale}}));
    }
    if (command == "inner_position" || command == "outer_position") {
      int x = 0, y = 0, width = 0, height = 0;
      w.frame(x, y, width, height);
      return answer(CommandResult::success(json{{"x", x}, {"y", y}}));
    }
    if (command == "set_size") {
      const json* value = a.field("value");
      if (value && value->is_object()) {
        const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(gw));
        const bool physical = value->contains("Physical");
        const json& size = physical ? (*value)["Physical"] : value->value("Logical", json::object());
        const int width = size.value("width", 0), height = size.value("height", 0);
        if (width <= 0 || height <= 0) return answer(CommandResult::failure("invalid window size"));
        gtk_window_resize(gw, physical ? width / scale : width, physical ? height / scale : height);
        return answer(CommandResult::success());
      }
      return answer(CommandResult::failure("invalid window size"));
    }
    if (command == "set_content_protected") {
      const bool protect = a.flag("value");
      if (!a.error.empty()) return answer(CommandResult::success());
      // X11 offers no way to keep a window out of other programs' screenshots.
      if (protect)
        return answer(CommandResult::failure(
            "content protection is not supported on this system: the window cannot be hidden from screen capture"));
      return answer(CommandResult::success());
    }
    if (command == "is_visible") return answer(CommandResult::success(static_cast<bool>(gtk_widget_get_visible(GTK_WIDGET(gw)))));
    if (command == "is_maximized") return answer(CommandResult::success(w.maximized));
    if (command == "is_minimized") return answer(CommandResult::success(w.minimized));
    if (command == "is_focused") return answer(CommandResult::success(static_cast<bool>(gtk_window_is_active(gw))));
    if (command == "is_decorated") return answer(CommandResult::success(static_cast<bool>(gtk_window_get_decorated(gw))));
    if (command == "is_resizable") return answer(CommandResult::success(static_cast<bool>(gtk_window_get_resizable(gw))));
    if (command == "is_always_on_top") return answer(CommandResult::success(config.window.always_on_top));
    if (command == "internal_toggle_maximize") {
      if (w.maximized) gtk_window_unmaximize(gw);
      else gtk_window_maximize(gw);
      return answer(CommandResult::success());
    }
  }

  if (plugin == "opener" && command == "open_url") {
    const std::string url = a.text("url");
    if (!a.error.empty()) return answer(CommandResult::success());
    if (!config.opener_scope.allows(url)) return answer(CommandResult::failure("Not allowed to open url " + url));
    GError* error = nullptr;
    // Handed to the desktop's default handler directly; no shell ever sees the address.
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
      std::string message = error ? error->message : "failed to open the address";
      if (error) g_error_free(error);
      return answer(CommandResult::failure(message));
    }
    return answer(CommandResult::success());
  }

  if (plugin == "store") {
    if (command == "load") {
      const std::string path = a.text("path");
      if (!a.error.empty()) return answer(CommandResult::success());
      // A handle whose file could never be saved would fail every later save: refuse it here.
      if (auto checked = check_store_path(stores->folder(), path); !checked)
        return answer(CommandResult::failure(argument_error(name, "path", checked.error())));
      int auto_save = 100;
      if (args.contains("autoSave")) {
        const json& v = args["autoSave"];
        if (v.is_boolean()) auto_save = v.get<bool>() ? 100 : -1;
        else if (v.is_number_integer()) auto_save = static_cast<int>(std::clamp<long>(v.get<long>(), 0, INT_MAX));
      }
      auto rid = stores->load(path, args.value("defaults", json::object()), auto_save);
      if (auto* message = std::get_if<std::string>(&rid)) return answer(CommandResult::failure(*message));
      return answer(CommandResult::success(std::get<long>(rid)));
    }
    if (command == "get_store") {
      const std::string path = a.text("path");
      return answer(from(stores->get_store(path)));
    }
    const long rid = a.number("rid");
    if (!a.error.empty()) return answer(CommandResult::success());
    if (command == "get") return answer(from(stores->get(rid, a.text("key"))));
    if (command == "set") {
      const std::string key = a.text("key");
      if (!a.error.empty()) return answer(CommandResult::success());
      return answer(from(stores->set(rid, key, args.value("value", json(nullptr)))));
    }
    if (command == "has") return answer(from(stores->has(rid, a.text("key"))));
    if (command == "delete") return answer(from(stores->remove(rid, a.text("key"))));
    if (command == "clear") return answer(from(stores->clear(rid)));
    if (command == "reset") return answer(from(stores->reset(rid)));
    if (command == "keys") return answer(from(stores->keys(rid)));
    if (command == "values") return answer(from(stores->values(rid)));
    if (command == "entries") return answer(from(stores->entries(rid)));
    if (command == "length") return answer(from(stores->length(rid)));
    if (command == "reload") return answer(from(stores->reload(rid)));
    if (command == "save") return answer(from(stores->save(rid)));
  }

  if (plugin == "global-shortcut") {
    if (!global_shortcuts)
      global_shortcuts = std::make_unique<GlobalShortcuts>(
          make_x11_key_grabber(), [this](long channel, const json& message) { events.send_channel(channel, message); });
    if (auto result = global_shortcuts->handle(command, name, args)) return answer(*result);
  }

  // Whether the desktop really shows the tray icon: where it does not, hiding the window would
  // leave no way back to it.
  if (plugin == "tray" && command == "is_shown") {
    const std::string id = a.text("id");
    return answer(CommandResult::success(id == kTrayId && tray.is_shown()));
  }

  if (plugin == "resources" && command == "close") {
    const long rid = a.number("rid");
    if (a.error.empty()) stores->close(rid);
    return answer(CommandResult::success());
  }

  if (plugin == "updater" && (command == "check" || command == "download" || command == "download_and_install" ||
                              command == "install")) {
    const std::string endpoint = deployment_text(config, "updaterEndpoint");
    const std::string pubkey = deployment_text(config, "updaterPubkey");
    const std::string version = config.version;
    EventHub& hub = events;
    if (command == "check") {
      app.runtime().spawn([endpoint, version, reply] {
        std::string text;
        if (auto failed = updater::make_curl_downloader()->get(endpoint, text))
          return reply->send(CommandResult::failure(*failed));
        auto parsed = updater::parse_manifest(text, updater::kPlatform, version);
        if (auto* error = std::get_if<std::string>(&parsed)) return reply->send(CommandResult::failure(*error));
        auto& release = std::get<std::optional<updater::Release>>(parsed);
        if (!release) return reply->send(CommandResult::success(nullptr));
        json metadata{{"currentVersion", version}, {"version", release->version}, {"date", release->pub_date},
                      {"body", release->notes}, {"rawJson", release->raw}};
        metadata["rid"] = pending_updates.add(*release);
        reply->send(CommandResult::success(metadata));
      });
      return;
    }
    const long rid = a.number("rid");
    std::optional<long> channel;
    if (command != "install") {
      const json* handler = a.field("onEvent");
      if (handler) channel = parse_channel_id(*handler);
      if (handler && !channel && a.error.empty())
        a.error = "invalid args `onEvent` for command `" + name + "`: expected a channel";
    }
    if (!a.error.empty()) return answer(CommandResult::success());
    auto release = pending_updates.get(rid);
    if (!release) return answer(CommandResult::failure("resource id " + std::to_string(rid) + " is invalid"));
    app.runtime().spawn([&hub, command, rid, channel, release = *release, pubkey, reply] {
      std::string bytes;
      if (command == "install") {
        auto saved = pending_updates.package(rid);
        if (!saved) return reply->send(CommandResult::failure("the update has not been downloaded"));
        bytes = std::move(*saved);
      } else {
        auto fetched = fetch_package(hub, channel, release, pubkey);
        if (fetched.index() == 1) return reply->send(CommandResult::failure(std::get<1>(fetched)));
        bytes = std::move(std::get<0>(fetched));
      }
      if (command == "download") {
        pending_updates.set_package(rid, std::move(bytes));
        return reply->send(CommandResult::success());
      }
      reply->send(from(install_package(bytes)));
    });
    return;
  }

  if (plugin == "process" && command == "restart") {
    save_state_and_stores();
    if (!saved_argv.empty()) {
      std::vector<char*> argv;
      for (auto& s : saved_argv) argv.push_back(s.data());
      argv.push_back(nullptr);
      execv("/proc/self/exe", argv.data());
    }
    return answer(CommandResult::failure("failed to restart the program"));
  }

  answer(CommandResult::failure(not_found_message(name)));
}

}  // namespace zorv::shell
