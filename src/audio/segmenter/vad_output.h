#pragma once

#include <cstdint>
#include <variant>
#include <vector>

namespace zorv::audio {

// Times are milliseconds of audio since the segmenter was created, multiples of 32 ms.
struct SpeechStart {
  std::uint64_t ms = 0;  // first frame of the start run
  bool operator==(const SpeechStart&) const = default;
};

struct SpeechPause {
  std::uint64_t ms = 0;  // end of the frame that completed the silence run
  bool operator==(const SpeechPause&) const = default;
};

struct Level {
  float rms = 0.0f;  // root mean square of the last 3 frames
  bool operator==(const Level&) const = default;
};

struct Segment {
  std::vector<float> samples;  // 16 kHz mono, whole frames
  std::uint64_t ts_start = 0;
  std::uint64_t ts_end = 0;
  bool operator==(const Segment&) const = default;
};

using VadOutput = std::variant<SpeechStart, SpeechPause, Level, Segment>;

}  // namespace zorv::audio
