// plugin:store — the page's JSON key-value files, kept by StoreRegistry.
#include <algorithm>
#include <climits>

#include "shell/app_impl.h"
#include "shell/plugin_table.h"

namespace zorv::shell {
namespace {

// "autoSave": true (the default, 100 ms), false (off), or a delay in milliseconds.
int auto_save_delay(const nlohmann::json& args) {
  // The result is in milliseconds, with -1 for off. Zero is a real delay and does not mean off.
  if (!args.contains("autoSave")) return 100;
  const nlohmann::json& v = args["autoSave"];
  if (v.is_boolean()) return v.get<bool>() ? 100 : -1;
  // Clamped before narrowing to int: -5 becomes 0, and 5000000000 becomes INT_MAX instead of
  // wrapping round. A fraction, a string or null falls through to the default of 100.
  if (v.is_number_integer()) return static_cast<int>(std::clamp<long>(v.get<long>(), 0, INT_MAX));
  return 100;
}

// Opens a store and answers with the resource id that the page passes as "rid" to the other store
// commands.
CommandResult load(const PluginCall& c) {
  auto path = string_arg(c.args, c.name, "path");
  if (!path) return fail(path.error());
  StoreRegistry& stores = *c.shell.stores;
  // A handle whose file could never be saved would fail every later save: refuse it here.
  if (auto checked = check_store_path(stores.folder(), path.value()); !checked)
    return fail(argument_error(c.name, "path", checked.error()));
  // Without "defaults" the store gets an empty object. The delay is worked out here, so the
  // registry sees a plain number and not the page's three forms.
  auto rid = stores.load(path.value(), c.args.value("defaults", nlohmann::json::object()), auto_save_delay(c.args));
  return answer_from(std::move(rid));
}

// A command on an open store: its resource id comes first.
template <class Body>
PluginHandler on_store(Body body) {
  // Reads "rid" and passes it on as a number; whether it belongs to an open store is for the
  // registry to decide in the body. The body is captured by value, because the handler lives in a
  // static table long after this function has returned.
  return now([body](const PluginCall& c) -> CommandResult {
    auto rid = integer_arg(c.args, c.name, "rid");
    if (!rid) return fail(rid.error());
    return body(*c.shell.stores, rid.value(), c);
  });
}

// The same with a key after the resource id.
template <class Body>
PluginHandler on_key(Body body) {
  // Built on on_store, so a bad "rid" is reported before a bad "key", and the body runs only when
  // both were read.
  return on_store([body](StoreRegistry& stores, long rid, const PluginCall& c) -> CommandResult {
    auto key = string_arg(c.args, c.name, "key");
    if (!key) return fail(key.error());
    return body(stores, rid, key.value(), c);
  });
}

}  // namespace

// Each entry binds one registry operation and turns its Result into the reply, so a registry error
// reaches the page as the command's failure. Operations on a whole store go through on_store,
// those on a single entry through on_key. A new command needs only a line here, provided the
// capability tables allow it.
const CommandTable& store_commands() {
  using S = StoreRegistry;
  static const CommandTable table = {
      {"load", now(load)},
      {"get_store", now([](const PluginCall& c) -> CommandResult {
         auto path = string_arg(c.args, c.name, "path");
         if (!path) return fail(path.error());
         // Takes a path rather than a "rid", so it does not go through on_store.
         return answer_from(c.shell.stores->get_store(path.value()));
       })},
      {"get", on_key([](S& s, long rid, const std::string& key, const PluginCall&) -> CommandResult {
         return answer_from(s.get(rid, key));
       })},
      {"set", on_key([](S& s, long rid, const std::string& key, const PluginCall& c) -> CommandResult {
         // A missing "value" is stored as null, not refused.
         return answer_from(s.set(rid, key, c.args.value("value", nlohmann::json(nullptr))));
       })},
      {"has", on_key([](S& s, long rid, const std::string& key, const PluginCall&) -> CommandResult {
         return answer_from(s.has(rid, key));
       })},
      {"delete", on_key([](S& s, long rid, const std::string& key, const PluginCall&) -> CommandResult {
         return answer_from(s.remove(rid, key));
       })},
      {"clear", on_store([](S& s, long rid, const PluginCall&) -> CommandResult { return answer_from(s.clear(rid)); })},
      {"reset", on_store([](S& s, long rid, const PluginCall&) -> CommandResult { return answer_from(s.reset(rid)); })},
      {"keys", on_store([](S& s, long rid, const PluginCall&) -> CommandResult { return answer_from(s.keys(rid)); })},
      {"values",
       on_store([](S& s, long rid, const PluginCall&) -> CommandResult { return answer_from(s.values(rid)); })},
      {"entries",
       on_store([](S& s, long rid, const PluginCall&) -> CommandResult { return answer_from(s.entries(rid)); })},
      {"length",
       on_store([](S& s, long rid, const PluginCall&) -> CommandResult { return answer_from(s.length(rid)); })},
      {"reload",
       on_store([](S& s, long rid, const PluginCall&) -> CommandResult { return answer_from(s.reload(rid)); })},
      {"save", on_store([](S& s, long rid, const PluginCall&) -> CommandResult { return answer_from(s.save(rid)); })},
  };
  return table;
}

// plugin:resources — the page lets go of a handle; for this program those are open stores.
const CommandTable& resources_commands() {
  static const CommandTable table = {
      {"close", now([](const PluginCall& c) -> CommandResult {
         auto rid = integer_arg(c.args, c.name, "rid");
         if (!rid) return fail(rid.error());
         // The page should drop its "rid" after this. The reply is null whatever close found, so
         // only a missing or malformed id makes the command fail.
         c.shell.stores->close(rid.value());
         return CommandResult(nullptr);
       })},
  };
  return table;
}

}  // namespace zorv::shell
