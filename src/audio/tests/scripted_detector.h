#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "audio/vad/voice_detector.h"

namespace zorv::audio::testing_support {

// Answers the scripted probabilities in order (0 once the script is exhausted) and counts the frames.
class ScriptedDetector : public VoiceActivityDetector {
 public:
  explicit ScriptedDetector(std::vector<float> script, std::size_t* frames_seen = nullptr)
      : script_(std::move(script)), frames_seen_(frames_seen) {}

  float speech_probability(std::span<const float> frame) override {
    if (frame.size() != kVadFrameSamples) ADD_FAILURE() << "frame of " << frame.size() << " samples";
    if (frames_seen_) ++*frames_seen_;
    return next_ < script_.size() ? script_[next_++] : 0.0f;
  }

 private:
  std::vector<float> script_;
  std::size_t next_ = 0;
  std::size_t* frames_seen_;
};

}  // namespace zorv::audio::testing_support
