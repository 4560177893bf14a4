#pragma once
// The asynchronous runtime: a few worker threads for asynchronous commands and a larger pool
// for blocking work (document parsing, screenshots), so neither ever holds up the window.
#include <functional>
#include <memory>
#include <string>

namespace zorv::shell {

class Runtime {
 public:
  Runtime(unsigned workers, unsigned blocking_threads);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Runs `task` on a worker thread.
  void spawn(std::function<void()> task);
  // From a worker: runs `work` on the blocking pool and waits for it. Returns an empty string
  // when it finished normally, else a description of how it ended (an escaped exception).
  std::string run_blocking(std::function<void()> work);
  // Drops work not started yet, waits for running work and stops the threads.
  void shutdown();
  // At quit: drops work not started yet and lets running work end with the process, without
  // waiting for it (it may itself be waiting for the main loop that has just ended).
  void abandon();

 private:
  struct Pools;
  std::unique_ptr<Pools> pools_;
};

}  // namespace zorv::shell
