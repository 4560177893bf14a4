#pragma once
// A shared library opened the first time the program needs it instead of when the program starts:
// every library linked in is loaded and set up before the window can open, and most of them
// serve features a session may never use (capture, Word import, screenshots, update checks).
//
//   LazyLibrary& libpulse() { static LazyLibrary library("libpulse.so.0"); return library; }
//   if (auto opened = libpulse().open(); !opened) return fail(opened.error());
//   pa_context* context = ZORV_LAZY(libpulse, pa_context_new)(api, "name");
#include <mutex>
#include <string>

#include "shell/result.h"

namespace zorv {

class LazyLibrary {
 public:
  // `soname` is searched like a linked library: the program's run path, then the system's.
  explicit LazyLibrary(std::string soname);
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;

  // Opens it on the first call, with the same answer every time after; safe from any thread.
  // Opened once, never closed.
  Result<void> open();
  // The named symbol, or nullptr when the library is not open or has no such symbol.
  void* find(const char* name);
  // The named function. A library that cannot be opened or lacks it is not the one the program
  // was built against, so the program ends with a message, as the system's loader would have
  // stopped it at start-up: callers check open() where they can still answer with an error.
  void* function(const char* name);

 private:
  std::string soname_;
  std::once_flag opened_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace zorv

// The function `name` of the library that `library()` returns, with the type its header declares;
// looked up once for each place that uses it.
#define ZORV_LAZY(library, name)                                                                   \
  ([]() -> decltype(&::name) {                                                                     \
    static const auto resolved = reinterpret_cast<decltype(&::name)>((library)().function(#name)); \
    return resolved;                                                                               \
  }())
