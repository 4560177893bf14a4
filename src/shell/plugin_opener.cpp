// plugin:opener — hands web, mail and phone addresses, and local folders, to the desktop.
#include <gio/gio.h>

#include <filesystem>

#include "shell/app_impl.h"
#include "shell/plugin_table.h"
#include "shell/web_view_memory.h"

namespace zorv::shell {
namespace {

// Handed to the desktop's default handler directly; no shell ever sees the address.
CommandResult launch(const std::string& uri) {
  GAppLaunchContext* context = g_app_launch_context_new();
  restore_found_environment(context);
  GError* error = nullptr;
  const bool launched = g_app_info_launch_default_for_uri(uri.c_str(), context, &error);
  g_object_unref(context);
  if (!launched) {
    std::string message = error ? error->message : "failed to open the address";
    if (error) g_error_free(error);
    return fail(message);
  }
  return CommandResult(nullptr);
}

}  // namespace

const CommandTable& opener_commands() {
  static const CommandTable table = {
      {"open_url", now([](const PluginCall& c) -> CommandResult {
         auto url = string_arg(c.args, c.name, "url");
         if (!url) return fail(url.error());
         if (!c.shell.config.opener_scope.allows(url.value())) return fail("Not allowed to open url " + url.value());
         return launch(url.value());
       })},
      // Opens the folder holding an existing file or folder in the file manager.
      {"reveal_item_in_dir", now([](const PluginCall& c) -> CommandResult {
         auto path = string_arg(c.args, c.name, "path");
         if (!path) return fail(path.error());
         const std::filesystem::path item(path.value());
         std::error_code ec;
         if (!item.is_absolute() || !std::filesystem::exists(item, ec))
           return fail("no such file or folder: " + path.value());
         GFile* folder = g_file_new_for_path(item.parent_path().c_str());
         char* uri = g_file_get_uri(folder);
         CommandResult result = launch(uri);
         g_free(uri);
         g_object_unref(folder);
         return result;
       })},
  };
  return table;
}

}  // namespace zorv::shell
