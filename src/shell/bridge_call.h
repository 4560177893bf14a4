#pragma once
// The bridge's first and last look at one page call: reading the message text the page posted,
// and keeping whatever a command body throws from leaving the bridge.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/app.h"
#include "shell/result.h"

namespace zorv::shell {

struct PageCall {
  std::string name;
  nlohmann::json args;  // an empty object when the page sent none
};

// Reads {"cmd": name, "args": {...}}. Refuses, before parsing, text nested deeper than
// kMaxJsonNesting: a deep value would exhaust the stack wherever it is later copied or written.
Result<PageCall> parse_page_call(std::string_view text);

// Runs `body`, which answers `reply` itself now or later. An exception escaping it becomes the
// call's error reply (a later reply is then ignored), so no malformed call can end the program.
void run_guarded(const ReplyPtr& reply, const std::function<void()>& body);

}  // namespace zorv::shell
