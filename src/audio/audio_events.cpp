/*
 * Turns an audio failure into a standard-error line, then a JSON event; the microphone is "Mine"
 * in the first and "self" in the second.
 */
#include "audio/audio_events.h"

#include <iostream>
#include <nlohmann/json.hpp>

namespace zorv::audio {

void write_audio_log_line(AudioSource source, std::string_view message) {
  std::string line = "[audio:";
  line += display_name(source);
  line += "] ";
  line += message;
  line += '\n';
  // One write per line so lines of the two workers do not interleave mid-line.
  std::cerr.write(line.data(), static_cast<std::streamsize>(line.size()));
  std::cerr.flush();
}

std::string audio_error_payload(AudioSource source, std::string_view message) {
  // Ordered, so "source" stays ahead of "message"; plain json would sort the keys.
  nlohmann::ordered_json payload;
  payload["source"] = serialised_name(source);
  payload["message"] = message;
  // Bytes that are not UTF-8 become U+FFFD; the default handler would throw here.
  return payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void report_audio_error(AudioEventSink& sink, AudioSource source, std::string_view message) {
  // Logged first, so a failed emit still leaves a trace.
  write_audio_log_line(source, message);
  (void)sink.emit(kErrorEvent, audio_error_payload(source, message));
}

}  // namespace zorv::audio
