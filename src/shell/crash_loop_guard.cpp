#include "shell/page_recovery.h"

namespace zorv::shell {

CrashLoopGuard::CrashLoopGuard(int limit, Clock::duration window, std::function<Clock::time_point()> now)
    : limit_(limit), window_(window), now_(std::move(now)) {}

bool CrashLoopGuard::may_reload() {
  if (given_up_) return false;
  const auto now = now_();
  while (!deaths_.empty() && now - deaths_.front() >= window_) deaths_.pop_front();
  deaths_.push_back(now);
  given_up_ = static_cast<int>(deaths_.size()) >= limit_;
  return !given_up_;
}

}  // namespace zorv::shell
