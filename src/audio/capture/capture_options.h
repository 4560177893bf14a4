#pragma once
// The start_capture argument: which sources to capture.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "shell/result.h"

namespace zorv::audio {

struct CaptureOptions {
  bool remote = true;  // what the default output device plays (the other party)
  bool self = false;   // the default microphone
};

// Reads args["options"] of start_capture: an object {remote?, self?}, an array [remote?, self?],
// or absent/null for the defaults. Fails with the full argument error text.
Result<CaptureOptions> read_capture_options(const nlohmann::json& args);

}  // namespace zorv::audio
