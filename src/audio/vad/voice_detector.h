#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "audio/audio_source.h"

#include "shell/result.h"

namespace zorv::audio {

inline constexpr std::uint32_t kVadSampleRate = 16000;
inline constexpr std::size_t kVadFrameSamples = 512;

// Speech probability of consecutive 16 kHz frames. Each call depends on the state the previous one
// left, so calls on one detector must be strictly sequential (one detector per worker).
class VoiceActivityDetector {
 public:
  virtual ~VoiceActivityDetector() = default;
  // frame holds kVadFrameSamples samples; the result lies in [0, 1].
  virtual float speech_probability(std::span<const float> frame) = 0;
};

// Source of detectors for the workers. Implementations are shared by both workers and must be
// thread-safe; a detector starts with its own zeroed model state.
class VoiceDetectorFactory {
 public:
  virtual ~VoiceDetectorFactory() = default;
  // source names the worker that will use the detector, for its diagnostic lines.
  virtual Result<std::unique_ptr<VoiceActivityDetector>> create_detector(AudioSource source, std::uint32_t sample_rate,
                                                                         std::size_t frame_samples) = 0;
};

}  // namespace zorv::audio
