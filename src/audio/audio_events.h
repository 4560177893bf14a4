#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "audio/audio_source.h"
#include "shell/result.h"

namespace zorv::audio {

// The five events the native side sends to the page.
inline constexpr std::string_view kLevelEvent = "audio:level";
inline constexpr std::string_view kSpeechStartEvent = "audio:speech_start";
inline constexpr std::string_view kSpeechPauseEvent = "audio:speech_pause";
inline constexpr std::string_view kSegmentEvent = "audio:segment";
inline constexpr std::string_view kErrorEvent = "audio:error";

// Delivery of an event to every window; the shell implements it over its event broadcast.
// Called from worker threads and device stream threads, possibly at the same time: implementations
// must be thread-safe and must not wait for the page.
class AudioEventSink {
 public:
  virtual ~AudioEventSink() = default;

  // payload_json is the payload as compact JSON text, keys already in their fixed order (it is
  // text rather than a JSON value so numbers such as rms keep their exact spelling).
  // Fails with a description when the event could not be delivered.
  virtual Result<void> emit(std::string_view event_name, const std::string& payload_json) = 0;
};

// Writes "[audio:<display name>] <message>" as one line on standard error.
void write_audio_log_line(AudioSource source, std::string_view message);

// The one way every part of the audio side reports a failure to the page: the log line above, then
// "audio:error" {source, message}; whether that emit succeeds is ignored.
void report_audio_error(AudioEventSink& sink, AudioSource source, std::string_view message);

// {"source":"remote","message":"..."}
std::string audio_error_payload(AudioSource source, std::string_view message);

}  // namespace zorv::audio
