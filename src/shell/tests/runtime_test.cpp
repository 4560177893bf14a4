/*
 * Runs work on a real Runtime and checks how failures and shutdown behave. Results come back to
 * the test thread through promises, so waiting on a future is what orders the checks after the
 * work.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>

#include "shell/runtime.h"

namespace zorv::shell {
namespace {

TEST(Runtime, BlockingWorkReportsHowItEnded) {
  Runtime runtime(1, 2);
  std::promise<std::pair<std::string, std::string>> outcome;
  runtime.spawn([&] {
    const std::string fine = runtime.run_blocking([] {});
    const std::string crashed = runtime.run_blocking([] { throw std::runtime_error("boom"); });
    outcome.set_value({fine, crashed});
  });
  // Blocks until the spawned task has stored both strings; a successful run is reported as an
  // empty one.
  auto [fine, crashed] = outcome.get_future().get();
  EXPECT_EQ(fine, "");
  EXPECT_EQ(crashed, "task panicked: boom");
}

TEST(Runtime, ATaskThatThrowsEndsAloneAndTheWorkersGoOn) {
  Runtime runtime(1, 1);
  runtime.spawn([] { throw std::runtime_error("a command body failed"); });
  std::promise<int> next;
  runtime.spawn([&] { next.set_value(7); });
  auto answer = next.get_future();
  // The time limit turns a lost worker into a failed test instead of a hang.
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(answer.get(), 7);
}

TEST(Runtime, AbandonAtQuitDoesNotWaitForStuckWork) {
  auto* runtime = new Runtime(1, 1);
  std::promise<void> never;
  std::atomic<bool> started{false};
  runtime->spawn([&, f = never.get_future().share()] {
    started = true;
    f.wait();  // like a task waiting for a main loop that has ended
  });
  while (!started) std::this_thread::yield();
  // The clock starts only after the task has set started, so abandon() meets work that is already
  // running.
  const auto before = std::chrono::steady_clock::now();
  runtime->abandon();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
  // The stuck thread ends with the test process; the runtime itself is not destroyed.
}

}  // namespace
}  // namespace zorv::shell
