#pragma once
// One table per plugin, in a file of its own beside what it drives: command name -> handler.
// The bridge finds the plugin's table, then the command, and runs the handler; arguments are
// read with json_args so every plugin words its argument errors the same way.
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/app.h"
#include "shell/json_args.h"

namespace zorv::shell {

struct PluginCall {
  App::Impl& shell;
  const std::string& name;  // the full name ("plugin:store|get"), as argument errors quote it
  const nlohmann::json& args;
  const ReplyPtr& reply;

  void answer(const CommandResult& result) const { reply->send(result); }
};

// Answers the call, now or later (through the reply it may keep).
using PluginHandler = std::function<void(const PluginCall& call)>;
using CommandTable = std::map<std::string, PluginHandler>;

// A handler whose result is ready at once.
template <class Body>
PluginHandler now(Body body) {
  return [body](const PluginCall& call) { call.answer(body(call)); };
}

// A fallible value as the command's answer.
template <class T>
CommandResult answer_from(Result<T> result) {
  if (!result) return fail(result.error());
  return CommandResult(std::move(result).value());
}
inline CommandResult answer_from(Result<void> result) {
  return result ? CommandResult(nullptr) : CommandResult(fail(result.error()));
}

const CommandTable& app_commands();
const CommandTable& event_commands();
const CommandTable& global_shortcut_commands();
const CommandTable& opener_commands();
const CommandTable& process_commands();
const CommandTable& resources_commands();
const CommandTable& path_commands();
const CommandTable& store_commands();
const CommandTable& tray_commands();
const CommandTable& updater_commands();
const CommandTable& webview_commands();
const CommandTable& window_commands();

// Granted, but not offered by this program (no page calls them): each answers that it is not
// supported here rather than "not found".
const CommandTable& image_commands();
const CommandTable& menu_commands();
// A table whose every command answers so.
CommandTable refusing(std::initializer_list<const char*> commands);

// Every plugin's table by the plugin's identifier ("store", "window", ...).
const std::map<std::string, const CommandTable*>& plugin_command_tables();

}  // namespace zorv::shell
