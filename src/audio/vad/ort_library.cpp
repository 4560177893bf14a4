#include "audio/vad/ort_library.h"

#include <string>

#include "shell/lazy_library.h"

namespace zorv::audio::ort {

namespace {
constexpr const char* kLibrary = "libonnxruntime.so.1";
using GetApiBase = const OrtApiBase* (*)();
}  // namespace

Result<const OrtApiBase*> ort_api_base_from(const char* library) {
  LazyLibrary onnx(library);  // the library stays open: nothing here closes it
  if (auto opened = onnx.open(); !opened) return fail("ONNX Runtime could not be loaded: " + opened.error());
  auto get = reinterpret_cast<GetApiBase>(onnx.find("OrtGetApiBase"));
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
