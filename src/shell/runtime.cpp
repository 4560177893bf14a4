#include "runtime.h"

#include <cstdio>
#include <future>

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

namespace zorv::shell {

struct Runtime::Pools {
  Pools(unsigned w, unsigned b) : workers(w), blocking(b) {}
  asio::thread_pool workers;
  asio::thread_pool blocking;
};

Runtime::Runtime(unsigned workers, unsigned blocking_threads)
    : pools_(std::make_unique<Pools>(workers, blocking_threads)) {}

Runtime::~Runtime() { shutdown(); }

void Runtime::spawn(std::function<void()> task) {
  // An exception escaping a task would end the worker thread and with it the program; the
  // task's reply, dropped unanswered, tells the page that the command ended without one.
  asio::post(pools_->workers, [task = std::move(task)] {
    try {
      task();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "[runtime:error] a task ended with an exception: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "[runtime:error] a task ended with an exception\n");
    }
  });
}

std::string Runtime::run_blocking(std::function<void()> work) {
  std::packaged_task<void()> job(std::move(work));
  auto done = job.get_future();
  asio::post(pools_->blocking, [&job] { job(); });
  try {
    done.get();
    return {};
  } catch (const std::exception& e) {
    return std::string("task panicked: ") + e.what();
  } catch (...) {
    return "task panicked";
  }
}

void Runtime::abandon() {
  if (!pools_) return;
  pools_->workers.stop();
  pools_->blocking.stop();
  (void)pools_.release();  // the process ends next; its threads go with it
}

void Runtime::shutdown() {
  if (!pools_) return;
  // Work not started yet is dropped; running work is waited for.
  pools_->workers.stop();
  pools_->blocking.stop();
  pools_->workers.join();
  pools_->blocking.join();
}

}  // namespace zorv::shell
