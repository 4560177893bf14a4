#include "shell/curl_library.h"

#include <dlfcn.h>

#include <string>

namespace zorv::shell::updater {

namespace {
constexpr const char* kLibrary = "libcurl.so.4";

template <typename Function>
bool look_up(void* handle, const char* name, Function& into) {
  into = reinterpret_cast<Function>(dlsym(handle, name));
  return into != nullptr;
}
}  // namespace

Result<const CurlApi*> curl_api_from(const char* library) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    return fail(std::string("libcurl could not be loaded: ") + (why ? why : library));
  }
  auto* api = new CurlApi{};  // lives as long as the library, which is never closed
  decltype(&::curl_global_init) global_init = nullptr;
  const char* missing = nullptr;
  auto need = [&](const char* name, auto& into) {
    if (!missing && !look_up(handle, name, into)) missing = name;
  };
  need("curl_global_init", global_init);
  need("curl_easy_init", api->easy_init);
  need("curl_easy_setopt", api->easy_setopt);
  need("curl_easy_getinfo", api->easy_getinfo);
  need("curl_easy_perform", api->easy_perform);
  need("curl_easy_cleanup", api->easy_cleanup);
  need("curl_easy_strerror", api->easy_strerror);
  if (missing) {
    delete api;
    return fail(std::string(library) + " has no " + missing);
  }
  if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    delete api;
    return fail(std::string(library) + " could not be initialised");
  }
  return static_cast<const CurlApi*>(api);
}

Result<const CurlApi*> curl_api() {
  // A function-local static: the first caller loads, concurrent callers wait for it.
  static const Result<const CurlApi*> loaded = curl_api_from(kLibrary);
  return loaded;
}

}  // namespace zorv::shell::updater
