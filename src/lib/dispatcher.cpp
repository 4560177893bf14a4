/*
 * Looks up a command name in a fixed table and hands the call to its handler, which reads the
 * arguments, runs the matching method of CommandBodies and sends the result through `reply`. Most
 * handlers do all of this on the calling thread before returning. Screen capture, document
 * extraction and the device change check go through TaskRunner instead and reply later from a
 * worker. Those tasks hold the bodies by reference, so the CommandBodies object must outlive them.
 */
#include "lib/dispatcher.h"

#include <map>

#include "shell/json_args.h"

namespace zorv {
namespace {

using nlohmann::json;
using Handler = std::function<void(const std::string& name, const json& args, const shell::ReplyPtr& reply,
                                   shell::AppWindow* window, CommandBodies& bodies, const TaskRunner& tasks)>;

// Reads the string arguments `keys` in order; fails with the first argument error.
Result<std::vector<std::string>> read_strings(const std::string& name, const json& args,
                                              const std::vector<const char*>& keys) {
  // Values keep the order of `keys`, and the bodies rely on that when they pick them by index.
  // With several bad arguments, the first in key order is the one reported.
  std::vector<std::string> out;
  for (const char* key : keys) {
    auto value = string_arg(args, name, key);
    if (!value) return fail(value.error());
    out.push_back(std::move(value).value());
  }
  return out;
}

// Builds a handler that reads `keys` and passes the values to `body`, which finds them by
// position: with {"name", "value"}, v[0] is the name and v[1] the value. Changing the key order
// means changing the indexes too. When an argument is bad, `body` is not called and the argument
// error is the reply.
template <typename Body>
Handler sync_strings(std::initializer_list<const char*> keys, Body body) {
  // An initializer_list does not own its elements, and the handler lives much longer than the call
  // that builds it, so the pointers are copied. They stay valid because the keys are string
  // literals.
  std::vector<const char*> key_list(keys);
  return [key_list, body](const std::string& name, const json& args, const shell::ReplyPtr& reply, shell::AppWindow*,
                          CommandBodies& bodies, const TaskRunner&) {
    auto values = read_strings(name, args, key_list);
    reply->send(values ? body(bodies, values.value()) : CommandResult(fail(values.error())));
  };
}

// Runs a blocking body on the pool from a runtime worker; an abnormal end answers `prefix` +
// the runtime's description.
void run_on_pool(const TaskRunner& tasks, const shell::ReplyPtr& reply, const char* prefix,
                 std::function<CommandResult()> body) {
  // The task can run after this function has returned, so it captures copies. `prefix` is copied
  // as a bare pointer and must point to text that lives on, such as a literal.
  tasks.spawn([tasks, reply, prefix, body = std::move(body)] {
    // Starts as a failure, so a body that never assigns a result cannot pass for a success.
    CommandResult result = fail(prefix);
    // The body writes to a local of this task by reference, which relies on run_blocking returning
    // only when the body has ended. A non-empty answer wins over whatever `result` holds.
    const std::string abnormal = tasks.run_blocking([&] { result = body(); });
    reply->send(abnormal.empty() ? result : CommandResult(fail(prefix + abnormal)));
  });
}

// The table is built on the first call and shared from then on; the language makes that
// initialisation happen once even with several threads. Handlers keep nothing from one call to the
// next: whatever belongs to a call arrives as a parameter.
const std::map<std::string, Handler>& handlers() {
  static const std::map<std::string, Handler> table = {
      {"get_secret", sync_strings({"name"}, [](CommandBodies& b, auto& v) { return b.get_secret(v[0]); })},
      {"set_secret",
       sync_strings({"name", "value"}, [](CommandBodies& b, auto& v) { return b.set_secret(v[0], v[1]); })},
      {"session_list", sync_strings({}, [](CommandBodies& b, auto&) { return b.session_list(); })},
      {"session_save",
       sync_strings({"id", "json"}, [](CommandBodies& b, auto& v) { return b.session_save(v[0], v[1]); })},
      {"session_delete", sync_strings({"id"}, [](CommandBodies& b, auto& v) { return b.session_delete(v[0]); })},
      {"stop_capture", sync_strings({}, [](CommandBodies& b, auto&) { return b.stop_capture(); })},
      {"start_capture", [](const std::string&, const json& args, const shell::ReplyPtr& reply, shell::AppWindow*,
                           CommandBodies& b, const TaskRunner&) { reply->send(b.start_capture(args)); }},
      {"append_metrics",
       sync_strings({"date", "line"}, [](CommandBodies& b, auto& v) { return b.append_metrics(v[0], v[1]); })},
      {"set_tray_language",
       sync_strings({"lang"}, [](CommandBodies& b, auto& v) { return b.set_tray_language(v[0]); })},
      {"get_capture_status", sync_strings({}, [](CommandBodies& b, auto&) { return b.get_capture_status(); })},
      {"toggle_window_visibility",
       [](const std::string&, const json&, const shell::ReplyPtr& reply, shell::AppWindow* window, CommandBodies& b,
          const TaskRunner&) { reply->send(b.toggle_window_visibility(window)); }},
      {"capture_screen",
       [](const std::string&, const json&, const shell::ReplyPtr& reply, shell::AppWindow*, CommandBodies& b,
          const TaskRunner& tasks) { run_on_pool(tasks, reply, "截图失败：", [&b] { return b.capture_screen(); }); }},
      {"extract_document_text",
       [](const std::string& name, const json& args, const shell::ReplyPtr& reply, shell::AppWindow*, CommandBodies& b,
          const TaskRunner& tasks) {
         // The arguments are read inside the task, like the body itself.
         tasks.spawn([name, args, reply, &b, tasks] {
           // The name is read before the data, so a call lacking both is told about "name". On an
           // argument error the task replies and ends without using the blocking pool.
           auto read = read_strings(name, args, {"name", "dataB64"});
           if (!read) return reply->send(fail(read.error()));
           const std::vector<std::string>& v = read.value();
           CommandResult result = fail("解析失败：");
           // `v` refers to strings owned by `read` in this task, which stays alive while the
           // worker waits for the pool.
           const std::string abnormal = tasks.run_blocking([&] { result = b.extract_document_text(v[0], v[1]); });
           reply->send(abnormal.empty() ? result : CommandResult(fail("解析失败：" + abnormal)));
         });
       }},
      {"capture_device_changed",
       [](const std::string&, const json&, const shell::ReplyPtr& reply, shell::AppWindow*, CommandBodies& b,
          const TaskRunner&
              tasks) { tasks.spawn([reply, &b] { reply->send(CommandResult(b.capture_device_changed())); }); }},
  };
  return table;
}

}  // namespace

bool invoke_dispatch(const std::string& name, const json& args, const shell::ReplyPtr& reply, shell::AppWindow* window,
                     CommandBodies& bodies, const TaskRunner& tasks) {
  const auto& table = handlers();
  auto it = table.find(name);
  // Returns before `reply` is touched, leaving the answer to the caller. After true the handler is
  // responsible for the reply, which may not have been sent yet.
  if (it == table.end()) return false;
  it->second(name, args, reply, window, bodies, tasks);
  return true;
}

}  // namespace zorv
