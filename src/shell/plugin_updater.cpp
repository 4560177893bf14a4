// plugin:updater — checks the release manifest, downloads and verifies the package, installs it.
// The network and the file work run on the runtime; each command replies from there.
#include <filesystem>

#include "shell/app_impl.h"
#include "shell/plugin_table.h"
#include "shell/updater.h"
#include "shell/updater_http.h"

namespace zorv::shell {
namespace {

using nlohmann::json;

// Links the commands: check adds a release and hands its id to the page, download stores the
// package under that id, and install takes it from there. It is used both from the handlers and
// from the work spawned on the runtime.
updater::PendingUpdates pending_updates;

// A missing key, a value that is not a string and a deployment that is not an object all give an
// empty string, so callers get no error from here.
std::string deployment_text(const AppConfig& config, const char* key) {
  const auto& d = config.deployment;
  return d.is_object() && d.contains(key) && d[key].is_string() ? d[key].get<std::string>() : std::string();
}

// Downloads and verifies the package of `release`, reporting progress to `channel` when given.
Result<std::string> fetch_package(EventHub& events, std::optional<long> channel, const updater::Release& release,
                                  const std::string& pubkey) {
  // Without a channel the progress messages are dropped and the download goes on as usual.
  auto send = [&](json message) {
    if (channel) events.send_channel(*channel, message);
  };
  auto bytes = updater::make_http_downloader()->get(
      release.url,
      [&](std::optional<std::uint64_t> length) {
        json data = json::object();
        // The length is left out when the server did not give one, so the page must cope with a
        // "Started" without a total.
        if (length) data["contentLength"] = *length;
        send(json{{"event", "Started"}, {"data", data}});
      },
      [&](std::size_t n) {
        send(json{{"event", "Progress"}, {"data", {{"chunkLength", n}}}});
      });
  if (!bytes) return bytes;
  // Sent before the signature check: "Finished" says the bytes have arrived, and the command can
  // still fail after it.
  send(json{{"event", "Finished"}});
  // Both ways to an installation pass through here, as download stores only what this function
  // returned. Keep the check ahead of the return.
  if (auto trusted = updater::verify_signature(bytes.value(), release.signature, pubkey); !trusted)
    return fail(trusted.error());
  return bytes;
}

Result<void> install_package(const std::string& bytes) {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return fail("cannot find the running program: " + ec.message());
  // After an earlier install the running file is no longer linked and the kernel marks its
  // name; the program now lives under the plain name.
  std::string path = exe.string();
  static constexpr std::string_view deleted = " (deleted)";
  // "/opt/app (deleted)" loses its last 10 characters and becomes "/opt/app".
  if (path.ends_with(deleted)) path.resize(path.size() - deleted.size());
  return updater::replace_file(path, bytes);
}

void check(const PluginCall& c) {
  const std::string endpoint = deployment_text(c.shell.config, "updaterEndpoint");
  const std::string version = c.shell.config.version;
  // The work outlives this call, so it captures copies of the strings and of the reply, not the
  // PluginCall, whose members are references.
  c.shell.runtime.spawn([endpoint, version, reply = c.reply] {
    auto text = updater::make_http_downloader()->get(endpoint);
    if (!text) return reply->send(fail(text.error()));
    auto parsed = updater::parse_manifest(text.value(), updater::kPlatform, version);
    if (!parsed) return reply->send(fail(parsed.error()));
    const auto& release = parsed.value();
    // A manifest that was read but offers no release is not an error: the page gets null.
    if (!release) return reply->send(CommandResult(nullptr));
    json metadata{{"currentVersion", version},
                  {"version", release->version},
                  {"date", release->pub_date},
                  {"body", release->notes},
                  {"rawJson", release->raw}};
    // The id is added last and is what the page sends back as "rid" to download or install.
    metadata["rid"] = pending_updates.add(*release);
    reply->send(CommandResult(metadata));
  });
}

// download, download_and_install and install of the update a check handed out.
PluginHandler package_step(std::string command) {
  return [command](const PluginCall& c) {
    auto rid = integer_arg(c.args, c.name, "rid");
    if (!rid) return c.answer(fail(rid.error()));
    std::optional<long> channel;
    // Only the two downloading commands report progress, so install does not ask for "onEvent" and
    // leaves the channel empty.
    if (command != "install") {
      auto handler = value_arg(c.args, c.name, "onEvent");
      if (!handler) return c.answer(fail(handler.error()));
      channel = parse_channel_id(*handler.value());
      if (!channel) return c.answer(fail(argument_error(c.name, "onEvent", "expected a channel")));
    }
    // Looked up before spawning, so an unknown id is answered at once and the task works on its
    // own copy of the release.
    auto release = pending_updates.get(rid.value());
    if (!release) return c.answer(fail("resource id " + std::to_string(rid.value()) + " is invalid"));
    const std::string pubkey = deployment_text(c.shell.config, "updaterPubkey");
    EventHub& hub = c.shell.events;
    // The hub is captured by reference and must outlive the task; everything else is copied.
    c.shell.runtime.spawn([&hub, command, rid = rid.value(), channel, release = *release, pubkey, reply = c.reply] {
      std::string bytes;
      if (command == "install") {
        auto saved = pending_updates.package(rid);
        // Empty when no download was stored under this id; install does not fetch the package
        // itself.
        if (!saved) return reply->send(fail("the update has not been downloaded"));
        bytes = std::move(*saved);
      } else {
        auto fetched = fetch_package(hub, channel, release, pubkey);
        if (!fetched) return reply->send(fail(fetched.error()));
        bytes = std::move(fetched).value();
      }
      if (command == "download") {
        // download ends here, keeping the bytes for a later install. The other two commands go on
        // and replace the program file.
        pending_updates.set_package(rid, std::move(bytes));
        return reply->send(CommandResult(nullptr));
      }
      reply->send(answer_from(install_package(bytes)));
    });
  };
}

}  // namespace

const CommandTable& updater_commands() {
  static const CommandTable table = {
      {"check", check},
      {"download", package_step("download")},
      {"download_and_install", package_step("download_and_install")},
      {"install", package_step("install")},
  };
  return table;
}

}  // namespace zorv::shell
