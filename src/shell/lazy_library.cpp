#include "shell/lazy_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace zorv {

LazyLibrary::LazyLibrary(std::string soname) : soname_(std::move(soname)) {}

Result<void> LazyLibrary::open() {
  std::call_once(opened_, [this] {
    // dlopen searches the run path of the object that calls it: this code is linked into the
    // program, so the program's own run path applies. Kept out of the global scope, so its
    // symbols never stand in the way of other libraries' lookups.
    handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
      const char* why = dlerror();  // names the library
      error_ = why != nullptr ? why : soname_ + " could not be loaded";
    }
  });
  if (handle_ == nullptr) return fail(error_);
  return {};
}

void* LazyLibrary::find(const char* name) {
  if (!open()) return nullptr;
  return dlsym(handle_, name);
}

void* LazyLibrary::function(const char* name) {
  if (auto opened = open(); !opened) {
    std::fprintf(stderr, "%s\n", opened.error().c_str());
    std::abort();
  }
  void* symbol = find(name);
  if (symbol == nullptr) {
    std::fprintf(stderr, "%s has no %s\n", soname_.c_str(), name);
    std::abort();
  }
  return symbol;
}

}  // namespace zorv
