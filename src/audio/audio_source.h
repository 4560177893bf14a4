#pragma once

#include <cstdint>
#include <string_view>

namespace zorv::audio {

// The two sources the program can capture: the other party (what the default output device plays)
// and the user's own microphone.
enum class AudioSource : std::uint8_t {
  Remote = 0,
  Mine = 1,
};

// Name used in JSON payloads and by the page: "remote" / "self".
constexpr std::string_view serialised_name(AudioSource source) {
  return source == AudioSource::Remote ? "remote" : "self";
}

// Name used in thread names and diagnostic lines: "Remote" / "Mine".
constexpr std::string_view display_name(AudioSource source) {
  return source == AudioSource::Remote ? "Remote" : "Mine";
}

}  // namespace zorv::audio
