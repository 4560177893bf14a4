#pragma once
// The start_capture argument: which sources to capture.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace zorv::audio {

struct CaptureOptions {
  bool remote = true;  // what the default output device plays (the other party)
  bool self = false;   // the default microphone
};

// Reads args["options"] of start_capture: an object {remote?, self?}, an array [remote?, self?],
// or absent/null for the defaults. On failure returns the full argument error text.
std::optional<std::string> read_capture_options(const nlohmann::json& args, CaptureOptions& out);

}  // namespace zorv::audio
