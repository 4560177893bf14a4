#include "documents/pdf_runner.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

#include "documents/pdf_helper_protocol.h"
#include "shell/utf8.h"

extern char** environ;

namespace zorv::documents {
namespace {

using Clock = std::chrono::steady_clock;

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

Failure crashed() { return fail(kPdfReaderCrashed); }

int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(left);
}

// Spawns the helper with `child_end` as its standard input and output. Returns the pid, or -1
// with `error` set.
pid_t spawn_helper(const std::string& path, int child_end, int& error) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, child_end, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, child_end, STDOUT_FILENO);
  // The helper starts with default signal handling and nothing blocked, whatever this thread has.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  error = posix_spawn(&pid, path.c_str(), &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// Waits for the child until the deadline, then kills it. True when it exited normally with 0.
bool reap(pid_t pid, Clock::time_point deadline) {
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0 && errno != EINTR) return false;
    if (Clock::now() >= deadline) {
      kill(pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

Result<std::string> read_helper_output(bool clean_exit, std::string output) {
  if (!clean_exit || output.empty()) return crashed();
  const char status = output[0];
  output.erase(0, 1);
  // The page gets this text as a JSON string: bytes that are not UTF-8 are out of protocol too.
  if (!is_valid_utf8(output)) return crashed();
  if (status == pdf_helper::kText) return output;
  if (status == pdf_helper::kError) return fail(std::move(output));
  return crashed();
}

std::string default_pdf_helper_path() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return pdf_helper::kExecutableName;
  return (self.parent_path() / pdf_helper::kExecutableName).string();
}

Result<std::string> run_pdf_helper(const std::string& helper_path, const std::string& bytes,
                                   std::chrono::milliseconds time_limit, std::size_t max_text_bytes) {
  const Clock::time_point deadline = Clock::now() + time_limit;
  // One socket carries both directions; close-on-exec keeps our end out of every child, so EOF
  // arrives when the helper ends. A socket also lets us write with MSG_NOSIGNAL: a helper that dies
  // while we feed it must not raise SIGPIPE in the program.
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    return fail(std::string("cannot start the PDF reader: ") + std::strerror(errno));
  }
  Fd ours(ends[0]);
  Fd theirs(ends[1]);
  int spawn_error = 0;
  const pid_t pid = spawn_helper(helper_path, theirs.get(), spawn_error);
  theirs.reset();
  if (pid < 0) {
    return fail(std::string("cannot start the PDF reader: ") + std::strerror(spawn_error));
  }

  std::string output;
  std::size_t written = 0;
  bool writing = true;
  if (bytes.empty()) {
    shutdown(ours.get(), SHUT_WR);
    writing = false;
  }
  bool too_much = false;
  for (;;) {
    const int wait_ms = remaining_ms(deadline);
    if (wait_ms == 0) break;
    pollfd pfd{ours.get(), static_cast<short>(POLLIN | (writing ? POLLOUT : 0)), 0};
    const int ready = poll(&pfd, 1, wait_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    if (writing && (pfd.revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t put = send(ours.get(), bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (put >= 0) written += static_cast<std::size_t>(put);
      if (put < 0 && errno != EAGAIN && errno != EINTR) writing = false;  // the helper stopped reading
      if (written == bytes.size()) {
        shutdown(ours.get(), SHUT_WR);
        writing = false;
      }
    }
    if (pfd.revents & (POLLIN | POLLERR | POLLHUP)) {
      char chunk[64 * 1024];
      const ssize_t got = recv(ours.get(), chunk, sizeof chunk, MSG_DONTWAIT);
      if (got == 0) break;
      if (got < 0) {
        if (errno == EAGAIN || errno == EINTR) continue;
        break;
      }
      if (output.size() + static_cast<std::size_t>(got) > max_text_bytes + 1) {
        too_much = true;
        break;
      }
      output.append(chunk, static_cast<std::size_t>(got));
    }
  }
  ours.reset();
  // Past this point the deadline only bounds the wait for a helper that ended its output.
  const bool clean_exit = reap(pid, too_much ? Clock::now() : deadline);
  if (too_much) {
    return fail("the text is larger than " + std::to_string(max_text_bytes >> 20) + " MiB");
  }
  return read_helper_output(clean_exit, std::move(output));
}

}  // namespace zorv::documents
