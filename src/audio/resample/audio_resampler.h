#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace zorv::audio {

// Turns one stream's interleaved batches, call by call, into continuous 16 kHz mono: channels are
// averaged per frame, then each output sample averages the input samples in a window one output
// period wide centred on its position (a box filter). Windows of consecutive calls join exactly.
class AudioResampler {
 public:
  // channels: per interleaved frame (0 is treated as 1); step: device rate / 16000.0.
  AudioResampler(std::size_t channels, double step);

  // Appends the 16 kHz samples this batch completes to output. An incomplete trailing frame is dropped.
  void resample_to_16k(std::span<const float> batch, std::vector<float>& output);

  // Input frames the next calls take before `outputs` more 16 kHz samples can come out: never more
  // than they need, so a caller that waits for this many frames has not waited past those samples.
  std::size_t frames_before(std::size_t outputs) const;

  // Introspection for tests: mono samples kept for the next call and the next window's centre.
  const std::vector<float>& pending() const { return pending_; }
  double position() const { return position_; }

 private:
  std::vector<float> pending_;
  std::size_t channels_;
  double step_;
  double position_ = 0.0;
};

}  // namespace zorv::audio
