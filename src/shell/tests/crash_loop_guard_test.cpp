/*
 * Drives the crash guard with a hand-set clock, so a minute of deaths takes no real time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/page_recovery.h"

namespace zorv::shell {
namespace {

using std::chrono::seconds;

TEST(CrashLoopGuard, ReloadsUntilThreeDeathsFallWithinAMinute) {
  struct Case {
    const char* name;
    std::vector<int> deaths_at_s;
    std::vector<bool> reloads;
  };
  // In {0, 30, 60, 89} the death at 0 is exactly a minute old at 60 and has stopped counting, so
  // two remain; at 89 the deaths at 30, 60 and 89 make three.
  const Case cases[] = {
      {"one death", {0}, {true}},
      {"three quick deaths", {0, 1, 2}, {true, true, false}},
      {"the third just inside the minute", {0, 30, 59}, {true, true, false}},
      {"a minute apart, the oldest no longer counts", {0, 30, 60, 89}, {true, true, true, false}},
      {"deaths spread out never stop it", {0, 40, 80, 120, 160, 200}, {true, true, true, true, true, true}},
      {"once given up, a late death stays unloaded", {0, 1, 2, 600}, {true, true, false, false}},
  };
  for (const auto& c : cases) {
    // The guard's clock reads this variable by reference, so it is declared first and outlives the
    // guard.
    CrashLoopGuard::Clock::time_point now{};
    CrashLoopGuard guard(3, std::chrono::minutes(1), [&now] { return now; });
    std::vector<bool> answers;
    for (int at : c.deaths_at_s) {
      now = CrashLoopGuard::Clock::time_point{} + seconds(at);
      answers.push_back(guard.may_reload());
    }
    EXPECT_EQ(answers, c.reloads) << c.name;
  }
}

}  // namespace
}  // namespace zorv::shell
