#pragma once
// The four capture commands as the dispatcher calls them, over the process's one capture
// controller on the PulseAudio device library and the shared Silero detector.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "audio/audio_events.h"
#include "audio/capture/capture_options.h"
#include "shell/command_result.h"

namespace zorv::audio {

// capture_options.h declares read_capture_options for the dispatcher: the "options" of
// "start_capture", absent/null meaning the defaults, or the full argument error text.

// Success value {"devices": [...]}; the sink is kept by the workers and stream error callbacks
// for as long as the capture runs.
zorv::CommandResult start_capture(const CaptureOptions& options, std::shared_ptr<AudioEventSink> sink);
// Success value null; returns after every event of the run has been emitted.
zorv::CommandResult stop_capture();
bool get_capture_status();
// Never fails. Blocks on device queries: run it off the main thread.
bool capture_device_changed();

}  // namespace zorv::audio
