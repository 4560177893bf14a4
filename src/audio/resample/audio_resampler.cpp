#include "audio/resample/audio_resampler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zorv::audio {

namespace {

// Window bound as an index: negative values become 0 and huge ones saturate.
std::size_t to_index(double value) {
  if (!(value > 0.0)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<std::size_t>::max())) {
    return std::numeric_limits<std::size_t>::max();
  }
  return static_cast<std::size_t>(value);
}

}  // namespace

AudioResampler::AudioResampler(std::size_t channels, double step)
    : channels_(std::max<std::size_t>(channels, 1)),
      // A zero or negative step would never advance; such a rate is refused upstream (the worker
      // clamps the rate to at least 1 Hz), and this guards the loop itself.
      step_(step > 0.0 ? step : 1.0 / 16000.0) {}

void AudioResampler::resample_to_16k(std::span<const float> batch, std::vector<float>& output) {
  const std::size_t frames = batch.size() / channels_;
  pending_.reserve(pending_.size() + frames);
  const float channel_count = static_cast<float>(channels_);
  for (std::size_t f = 0; f < frames; ++f) {
    float sum = 0.0f;
    for (std::size_t c = 0; c < channels_; ++c) sum += batch[f * channels_ + c];
    pending_.push_back(sum / channel_count);
  }

  std::size_t start = 0;
  for (;;) {
    start = to_index(std::ceil(position_ - 0.5 * step_));
    std::size_t end = to_index(std::ceil(position_ + 0.5 * step_));
    end = std::max(end, start + 1);
    if (end > pending_.size()) break;
    float sum = 0.0f;
    for (std::size_t i = start; i < end; ++i) sum += pending_[i];
    output.push_back(sum / static_cast<float>(end - start));
    position_ += step_;
  }

  const std::size_t k = std::min(start, pending_.size());
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(k));
  position_ -= static_cast<double>(k);
}

std::size_t AudioResampler::frames_before(std::size_t outputs) const {
  if (outputs == 0) return 0;
  // The last of those outputs needs the pending samples up to its window's end, as in the loop
  // above; one frame less covers the rounding of the position.
  const double last = position_ + static_cast<double>(outputs - 1) * step_;
  const std::size_t end = to_index(std::ceil(last + 0.5 * step_));
  return end > pending_.size() + 1 ? end - pending_.size() - 1 : 0;
}

}  // namespace zorv::audio
