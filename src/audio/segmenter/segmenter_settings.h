#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/audio_source.h"

namespace zorv::audio {

struct SegmenterSettings {
  std::size_t channels = 1;  // per interleaved input frame, for the resampler
  double step = 1.0;         // device rate / 16000.0
  std::uint64_t min_start_frames = 3;
  std::uint64_t preroll_ms = 300;
  std::uint64_t silence_ms = 300;
  std::uint64_t max_segment_ms = 15000;
  std::uint64_t min_speech_ms = 400;
  float start_threshold = 0.5f;
  float end_threshold = 0.35f;
};

// The other party's speech is closed after a short pause so questions reach the page quickly; the
// user's own voice gets longer pauses and segments.
inline SegmenterSettings segmenter_settings_for(AudioSource source, std::uint32_t device_rate,
                                                std::uint16_t device_channels) {
  SegmenterSettings settings;
  settings.channels = device_channels == 0 ? 1 : device_channels;
  settings.step = static_cast<double>(device_rate == 0 ? 1 : device_rate) / 16000.0;
  if (source == AudioSource::Mine) {
    settings.silence_ms = 900;
    settings.max_segment_ms = 25000;
  } else {
    settings.silence_ms = 300;
    settings.max_segment_ms = 15000;
  }
  return settings;
}

}  // namespace zorv::audio
