#pragma once
// When the web process behind the main view dies (a crash in the renderer, the memory limit),
// the window would stay blank: the view loads the page again, unless the process keeps dying.
#include <chrono>
#include <deque>
#include <functional>

#include "shell/app.h"

namespace zorv::shell {

// Decides whether a page whose web process died is loaded again: not once `limit` deaths fell
// within `window` of each other, and never again after that.
class CrashLoopGuard {
 public:
  using Clock = std::chrono::steady_clock;
  CrashLoopGuard(int limit, Clock::duration window, std::function<Clock::time_point()> now);

  // Records one death; answers whether the page may be loaded again.
  bool may_reload();

 private:
  int limit_;
  Clock::duration window_;
  std::function<Clock::time_point()> now_;
  std::deque<Clock::time_point> deaths_;  // the recent ones, oldest first
  bool given_up_ = false;
};

// Handles the main view's "web-process-terminated": ends what the lost page had started
// natively (the app's page-lost hook) and loads the page again.
void install_page_recovery(App::Impl& impl);

}  // namespace zorv::shell
