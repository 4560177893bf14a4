#pragma once

#include "audio/vad/ort_api.h"
#include "shell/result.h"

namespace zorv::audio::ort {

// ONNX Runtime is opened the first time a voice detector needs it, not when the program starts:
// loading the library runs its static set-up and keeps a few MiB resident that a program which
// never listens would carry for nothing. The library is searched like a linked one (the program's
// run path, which holds its own folder, then the system's). Opened once, never closed.
Result<const OrtApiBase*> ort_api_base();

// The same for a named library, so a failed load can be shown without touching the real one.
Result<const OrtApiBase*> ort_api_base_from(const char* library);

}  // namespace zorv::audio::ort
