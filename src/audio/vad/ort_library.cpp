#include "audio/vad/ort_library.h"

#include <dlfcn.h>

#include <string>

namespace zorv::audio::ort {

namespace {
constexpr const char* kLibrary = "libonnxruntime.so.1";
using GetApiBase = const OrtApiBase* (*)();
}  // namespace

Result<const OrtApiBase*> ort_api_base_from(const char* library) {
  // dlopen searches the run path of the object that calls it: this code is linked into the program,
  // so the program's own run path applies.
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    return fail(std::string("ONNX Runtime could not be loaded: ") + (why ? why : library));
  }
  auto get = reinterpret_cast<GetApiBase>(dlsym(handle, "OrtGetApiBase"));
  if (!get) return fail(std::string(library) + " has no OrtGetApiBase");
  const OrtApiBase* base = get();
  if (!base) return fail(std::string(library) + " returned no API");
  return base;
}

Result<const OrtApiBase*> ort_api_base() {
  static const Result<const OrtApiBase*> loaded = ort_api_base_from(kLibrary);
  return loaded;
}

}  // namespace zorv::audio::ort
