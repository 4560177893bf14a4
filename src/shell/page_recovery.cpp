// Connects the crash-loop guard to the main view's "web-process-terminated".
#include <cstdio>

#include "shell/app_impl.h"
#include "shell/page_recovery.h"

namespace zorv::shell {
namespace {

constexpr int kDeathsBeforeGivingUp = 3;
constexpr auto kCrashLoopWindow = std::chrono::minutes(1);

struct Recovery {
  App::Impl& impl;
  CrashLoopGuard guard;
};

const char* describe(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED: return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT: return "exceeded its memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API: return "was terminated by the program";
  }
  return "ended";
}

void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* recovery = static_cast<Recovery*>(data);
  App::Impl& impl = recovery->impl;
  const char* what = describe(reason);
  // The program ends its own web process only when it means to (at quit): nothing to mend.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || impl.quitting) {
    std::fprintf(stderr, "the page's web process %s\n", what);
    return;
  }
  // The lost page cannot stop what it started, and the new one starts as if nothing ran.
  if (impl.page_lost_hook) impl.page_lost_hook();
  if (!recovery->guard.may_reload()) {
    std::fprintf(stderr, "the page's web process %s, %d times within a minute: the page is not loaded again\n", what,
                 kDeathsBeforeGivingUp);
    return;
  }
  std::fprintf(stderr, "the page's web process %s: loading the page again\n", what);
  webkit_web_view_load_uri(view, impl.start_url().c_str());
}

}  // namespace

void install_page_recovery(App::Impl& impl) {
  auto* recovery =
      new Recovery{impl, CrashLoopGuard(kDeathsBeforeGivingUp, kCrashLoopWindow, CrashLoopGuard::Clock::now)};
  g_signal_connect_data(
      impl.view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), recovery,
      [](gpointer data, GClosure*) { delete static_cast<Recovery*>(data); }, GConnectFlags(0));
}

}  // namespace zorv::shell
