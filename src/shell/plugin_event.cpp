// plugin:event — the page's listeners and the events it sends through the native side.
#include "shell/app_impl.h"
#include "shell/plugin_table.h"

namespace zorv::shell {
namespace {

CommandResult emit(const PluginCall& c) {
  auto event = string_arg(c.args, c.name, "event");
  if (!event) return fail(event.error());
  c.shell.events.emit(event.value(), c.args.value("payload", nlohmann::json(nullptr)));
  return CommandResult(nullptr);
}

}  // namespace

const CommandTable& event_commands() {
  static const CommandTable table = {
      {"listen", now([](const PluginCall& c) -> CommandResult {
         auto event = string_arg(c.args, c.name, "event");
         if (!event) return fail(event.error());
         return CommandResult(c.shell.events.add_listener(event.value()));
       })},
      {"unlisten", now([](const PluginCall& c) -> CommandResult {
         auto event = string_arg(c.args, c.name, "event");
         if (!event) return fail(event.error());
         auto id = integer_arg(c.args, c.name, "eventId");
         if (!id) return fail(id.error());
         c.shell.events.remove_listener(event.value(), id.value());
         return CommandResult(nullptr);
       })},
      {"emit", now(emit)},
      // There is one window, so an event sent to a target reaches the same listeners.
      {"emit_to", now(emit)},
  };
  return table;
}

}  // namespace zorv::shell
