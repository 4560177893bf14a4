/*
 * Turns the page's message text into a PageCall and turns exceptions from a command body into
 * error replies.
 */
#include "shell/bridge_call.h"

#include "shell/json_depth.h"

namespace zorv::shell {

Result<PageCall> parse_page_call(std::string_view text) {
  if (!json_nesting_within(text))
    return fail("malformed call: nested deeper than " + std::to_string(kMaxJsonNesting) + " levels");
  // With exceptions off, broken JSON yields a discarded value, which the is_object test below
  // refuses.
  nlohmann::json message = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!message.is_object() || !message.contains("cmd") || !message["cmd"].is_string()) return fail("malformed call");
  PageCall call{message["cmd"].get<std::string>(), nlohmann::json::object()};
  // Args of any JSON type are taken over, so an explicit null replaces the empty object.
  if (auto args = message.find("args"); args != message.end()) call.args = std::move(*args);
  return call;
}

void run_guarded(const ReplyPtr& reply, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    reply->send(fail(e.what()));
  } catch (...) {
    reply->send(fail("the command failed unexpectedly"));
  }
}

}  // namespace zorv::shell
