// A page call as the shell receives it ({"cmd": NAME, "args": {...}} as text) through the
// dispatcher's argument checks: every call is answered exactly once, a body runs only with the
// string arguments found under its exact keys, and every reply can be written back as JSON.
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "lib/dispatcher.h"

using namespace zorv;
using nlohmann::json;

namespace {

// Keeps the answers in a list instead of a flag, so a second send for the same call shows up as a
// size of two.
struct CountingReply : shell::Reply {
  std::vector<CommandResult> answers;
  void send(const CommandResult& result) override { answers.push_back(result); }
};

// Remembers the arguments each body was given.
struct RecordingBodies : CommandBodies {
  std::vector<std::string> got;
  // Succeeds whatever it is given, so the harness can read an error answer to a command in
  // kStringKeys as a refusal of its arguments.
  CommandResult note(std::vector<std::string> args) {
    got = std::move(args);
    return CommandResult(nullptr);
  }
  CommandResult get_secret(const std::string& n) override { return note({n}); }
  CommandResult set_secret(const std::string& n, const std::string& v) override { return note({n, v}); }
  CommandResult session_list() override { return note({}); }
  CommandResult session_save(const std::string& i, const std::string& j) override { return note({i, j}); }
  CommandResult session_delete(const std::string& i) override { return note({i}); }
  CommandResult stop_capture() override { return note({}); }
  // The options are dropped here; start_capture has no entry in kStringKeys, so only its answer
  // count and the reply's writability are checked.
  CommandResult start_capture(const json&) override { return note({}); }
  CommandResult append_metrics(const std::string& d, const std::string& l) override { return note({d, l}); }
  CommandResult set_tray_language(const std::string& l) override { return note({l}); }
  CommandResult get_capture_status() override { return note({}); }
  CommandResult toggle_window_visibility(shell::AppWindow*) override { return note({}); }
  CommandResult capture_screen() override { return note({}); }
  CommandResult extract_document_text(const std::string& n, const std::string& d) override { return note({n, d}); }
  bool capture_device_changed() override { return true; }
};

// The key order must match the order in which the override above passes its strings to note,
// because the two are compared by index: "name" then "value" for set_secret, as in note({n, v}).
const std::map<std::string, std::vector<std::string>> kStringKeys = {{"get_secret", {"name"}},
                                                                     {"set_secret", {"name", "value"}},
                                                                     {"session_save", {"id", "json"}},
                                                                     {"session_delete", {"id"}},
                                                                     {"append_metrics", {"date", "line"}},
                                                                     {"set_tray_language", {"lang"}},
                                                                     {"extract_document_text", {"name", "dataB64"}}};

// Tasks run at once, on this thread.
const TaskRunner kInline{[](std::function<void()> task) { task(); },
                         [](std::function<void()> work) {
                           // The work is finished before the runner returns, so the answers can be
                           // counted as soon as invoke_dispatch is back.
                           work();
                           return std::string();
                         }};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The shell's own reading of a message: JSON text, an object with a string "cmd".
  const json message = json::parse(fuzz::as_text(data, size), nullptr, false);
  // A failed parse gives a discarded value, which is not an object and stops here. The contains
  // test has to come before [], which on a const json must not be used with an absent key.
  if (!message.is_object() || !message.contains("cmd") || !message["cmd"].is_string()) return 0;
  const std::string name = message["cmd"].get<std::string>();
  // Only absent args become an empty object; null, an array or a number goes to the dispatcher as
  // it is.
  const json args = message.contains("args") ? message["args"] : json::object();

  RecordingBodies bodies;
  auto reply = std::make_shared<CountingReply>();
  const bool handled = invoke_dispatch(name, args, reply, nullptr, bodies, kInline);
  if (!handled) {
    fuzz::check(reply->answers.empty(), "an unknown command was answered");
    return 0;
  }
  fuzz::check(reply->answers.size() == 1, "a call was not answered exactly once");
  const CommandResult& answer = reply->answers[0];
  fuzz::check_reply_writable(answer);

  const auto keys = kStringKeys.find(name);
  if (keys == kStringKeys.end()) return 0;
  if (!answer.ok()) {
    fuzz::check(answer.error().starts_with("invalid args `"), "an argument error of another shape");
    return 0;
  }
  // Comes before the loop, which indexes got by the number of expected keys.
  fuzz::check(bodies.got.size() == keys->second.size(), "a body ran with missing arguments");
  for (std::size_t i = 0; i < keys->second.size(); ++i) {
    // For args {"name":"a","value":"b"} to set_secret, got is {"a","b"} and i = 0 compares "name"
    // with "a". If the key is absent or args is no object, at throws and nothing here catches it.
    const json& value = args.at(keys->second[i]);
    fuzz::check(value.is_string() && value.get<std::string>() == bodies.got[i], "a body got another argument");
  }
  return 0;
}
