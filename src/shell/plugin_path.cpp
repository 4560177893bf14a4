// plugin:path — file path arithmetic and the user's base folders (XDG, through GLib).
#include <glib.h>
#include <unistd.h>

#include <filesystem>

#include "shell/app_impl.h"
#include "shell/app_paths.h"
#include "shell/path_commands.h"
#include "shell/plugin_table.h"

namespace zorv::shell {
namespace {

namespace fs = std::filesystem;
using paths::BaseDirectory;

// GLib returns null for a user folder that is not set, and building a path from null is undefined,
// so the pointer is tested first. An empty name fails too, as it would otherwise turn into a
// relative path.
Result<fs::path> folder_or_fail(const char* folder) {
  if (!folder || !*folder) return fail("this system names no such folder");
  return fs::path(folder);
}

Result<fs::path> special(GUserDirectory which) { return folder_or_fail(g_get_user_special_dir(which)); }

// Passed to resolve_directory as its BaseFolders callback. Folders are only named here, not
// created or checked for existence. The switch has no default, so a compiler that warns about
// unhandled enumerators can point out a new one.
Result<fs::path> base_folder(BaseDirectory directory) {
  const fs::path data = g_get_user_data_dir();
  switch (directory) {
    case BaseDirectory::audio: return special(G_USER_DIRECTORY_MUSIC);
    case BaseDirectory::cache: return folder_or_fail(g_get_user_cache_dir());
    case BaseDirectory::config: return folder_or_fail(g_get_user_config_dir());
    case BaseDirectory::data:
    // Linux has no separate local data folder, so both numbers give the same place; the app's own
    // pair below does likewise.
    case BaseDirectory::local_data: return data;
    case BaseDirectory::document: return special(G_USER_DIRECTORY_DOCUMENTS);
    case BaseDirectory::download: return special(G_USER_DIRECTORY_DOWNLOAD);
    case BaseDirectory::picture: return special(G_USER_DIRECTORY_PICTURES);
    case BaseDirectory::public_share: return special(G_USER_DIRECTORY_PUBLIC_SHARE);
    case BaseDirectory::video: return special(G_USER_DIRECTORY_VIDEOS);
    case BaseDirectory::resource: {
      std::error_code ec;
      // The link names the running executable, so the resource folder is the one the program lies
      // in, whatever the current folder is.
      const fs::path self = fs::read_symlink("/proc/self/exe", ec);
      if (ec) return fail("cannot find the running program: " + ec.message());
      return self.parent_path();
    }
    case BaseDirectory::temp: return folder_or_fail(g_get_tmp_dir());
    case BaseDirectory::app_config: return app_config_dir();
    case BaseDirectory::app_data:
    case BaseDirectory::app_local_data: return app_data_dir();
    case BaseDirectory::app_cache: return fs::path(g_get_user_cache_dir()) / kAppIdentifier;
    case BaseDirectory::app_log: return app_data_dir() / "logs";
    case BaseDirectory::desktop: return special(G_USER_DIRECTORY_DESKTOP);
    case BaseDirectory::executable: return fs::path(g_get_home_dir()) / ".local" / "bin";
    case BaseDirectory::font: return data / "fonts";
    case BaseDirectory::home: return folder_or_fail(g_get_home_dir());
    case BaseDirectory::runtime: return folder_or_fail(g_get_user_runtime_dir());
    case BaseDirectory::template_dir: return special(G_USER_DIRECTORY_TEMPLATES);
  }
  // Reached only by a value that matches no enumerator; resolve_directory's range check stops
  // those earlier.
  return fail("unknown base directory");
}

// A list of strings under `key`.
Result<std::vector<std::string>> string_list_arg(const PluginCall& c, const char* key) {
  // The result holds a pointer into the call's arguments, hence the second dereference below; the
  // strings are copied out of it.
  auto list = value_arg(c.args, c.name, key);
  if (!list) return fail(list.error());
  if (!list.value()->is_array())
    return fail(argument_error(c.name, key, json_type_mismatch(*list.value(), "a sequence")));
  std::vector<std::string> out;
  // One item of another type fails the whole list, so no partial list gets through. An empty array
  // is accepted: join then answers "." and resolve the current folder.
  for (const auto& item : *list.value()) {
    if (!item.is_string()) return fail(argument_error(c.name, key, json_type_mismatch(item, "a string")));
    out.push_back(item.get<std::string>());
  }
  return out;
}

// An optional string under `key`: absent or null is nullopt.
Result<std::optional<std::string>> optional_string_arg(const PluginCall& c, const char* key) {
  // The object test comes first because at() throws on other JSON types. A value that is present
  // but not a string is left to string_arg to judge.
  if (!c.args.is_object() || !c.args.contains(key) || c.args.at(key).is_null()) return std::optional<std::string>();
  auto text = string_arg(c.args, c.name, key);
  if (!text) return fail(text.error());
  return std::optional<std::string>(text.value());
}

// A command taking one path.
template <class Body>
PluginHandler on_path(Body body) {
  // The body also gets the call, so that a command such as basename can read further arguments. It
  // must return a Result, which answer_from turns into the reply; that is why normalize and
  // is_absolute spell out their return types.
  return now([body](const PluginCall& c) -> CommandResult {
    auto path = string_arg(c.args, c.name, "path");
    if (!path) return fail(path.error());
    return answer_from(body(path.value(), c));
  });
}

// A command taking a list of paths. Its body returns a plain value, not a Result, as join and
// resolve cannot fail; only the argument can.
template <class Body>
PluginHandler on_paths(Body body) {
  return now([body](const PluginCall& c) -> CommandResult {
    auto parts = string_list_arg(c, "paths");
    if (!parts) return fail(parts.error());
    return CommandResult(body(parts.value()));
  });
}

}  // namespace

const CommandTable& path_commands() {
  static const CommandTable table = {
      {"normalize",
       on_path([](const std::string& p, const PluginCall&) -> Result<std::string> { return paths::normalize(p); })},
      {"dirname", on_path([](const std::string& p, const PluginCall&) { return paths::dirname(p); })},
      {"extname", on_path([](const std::string& p, const PluginCall&) { return paths::extname(p); })},
      {"is_absolute",
       on_path([](const std::string& p, const PluginCall&) -> Result<bool> { return paths::is_absolute(p); })},
      {"basename", on_path([](const std::string& p, const PluginCall& c) -> Result<std::string> {
         // The extension is read inside the body, after the path, so a bad path is reported before
         // a bad "ext".
         auto ext = optional_string_arg(c, "ext");
         if (!ext) return fail(ext.error());
         return paths::basename(p, ext.value());
       })},
      {"join", on_paths([](const std::vector<std::string>& parts) { return paths::join(parts); })},
      {"resolve", on_paths([](const std::vector<std::string>& parts) {
         std::error_code ec;
         // From "/srv", the parts "a" and "../b" join to "b" and give "/srv/b". The error code
         // overload keeps current_path from throwing out of the handler.
         return paths::resolve(parts, fs::current_path(ec));
       })},
      {"resolve_directory", now([](const PluginCall& c) -> CommandResult {
         auto directory = integer_arg(c.args, c.name, "directory");
         if (!directory) return fail(directory.error());
         auto path = optional_string_arg(c, "path");
         if (!path) return fail(path.error());
         // Without a path the answer is the base folder itself.
         return answer_from(paths::resolve_directory(directory.value(), path.value(), base_folder));
       })},
  };
  return table;
}

}  // namespace zorv::shell
