#include "audio/segmenter/speech_segmenter.h"

#include <algorithm>
#include <cmath>

namespace zorv::audio {

namespace {

constexpr std::uint64_t kFrameMs = 32;
constexpr std::uint64_t kLevelGroupFrames = 3;

// While idle, whole frames wait until three are there and are then evaluated back to back. The
// model's weights and code are evicted from the caches while the thread sleeps between batches,
// so a lone evaluation costs several times one that follows another; in groups, listening to
// silence costs about half as much. The outputs are the same; a speech start is seen up to two
// frames later. In speech every frame is evaluated at once, so the end of speech is not delayed.
constexpr std::size_t kIdleGroupFrames = 3;

std::uint64_t frames_for_ms(std::uint64_t ms) { return (ms + kFrameMs - 1) / kFrameMs; }

}  // namespace

SpeechSegmenter::SpeechSegmenter(const SegmenterSettings& settings, std::unique_ptr<VoiceActivityDetector> detector)
    : settings_(settings),
      resampler_(settings.channels, settings.step),
      detector_(std::move(detector)),
      preroll_bound_(frames_for_ms(settings.preroll_ms) + settings.min_start_frames),
      silence_frames_(frames_for_ms(settings.silence_ms)) {}

std::vector<VadOutput> SpeechSegmenter::process(std::span<const float> batch) {
  std::vector<VadOutput> out;
  resampler_.resample_to_16k(batch, buffer16k_);
  const std::size_t ready = buffer16k_.size() / kVadFrameSamples;
  if (in_speech_ || ready >= kIdleGroupFrames) evaluate_whole_frames(out);
  return out;
}

std::size_t SpeechSegmenter::samples_before_output() const {
  const std::size_t ready = in_speech_ ? kVadFrameSamples : kIdleGroupFrames * kVadFrameSamples;
  if (buffer16k_.size() >= ready) return 0;
  return resampler_.frames_before(ready - buffer16k_.size()) * std::max<std::size_t>(settings_.channels, 1);
}

void SpeechSegmenter::evaluate_whole_frames(std::vector<VadOutput>& out) {
  std::size_t offset = 0;
  while (buffer16k_.size() - offset >= kVadFrameSamples) {
    handle_frame(std::span<const float>(buffer16k_).subspan(offset, kVadFrameSamples), out);
    offset += kVadFrameSamples;
  }
  buffer16k_.erase(buffer16k_.begin(), buffer16k_.begin() + static_cast<std::ptrdiff_t>(offset));
}

void SpeechSegmenter::handle_frame(std::span<const float> frame, std::vector<VadOutput>& out) {
  const float p = detector_->speech_probability(frame);
  const std::uint64_t d = ++frame_count_;

  // Comparisons are written so that a NaN probability is neither a start frame nor silence.
  if (in_speech_) {
    segment_.insert(segment_.end(), frame.begin(), frame.end());
    if (p < settings_.end_threshold) {
      ++silence_run_;
    } else {
      ++speech_frames_;
      silence_run_ = 0;
    }
    if (silence_run_ >= silence_frames_) {
      close_segment(out);
      out.push_back(SpeechPause{d * kFrameMs});
      in_speech_ = false;
      preroll_.clear();
      start_run_ = 0;
    } else if (segment_.size() / 16 >= settings_.max_segment_ms) {
      close_segment(out);
      segment_start_frame_ = d;
    }
  } else {
    preroll_.emplace_back(frame.begin(), frame.end());
    if (p >= settings_.start_threshold) {
      ++start_run_;
    } else {
      start_run_ = 0;
    }
    while (preroll_.size() > preroll_bound_) preroll_.pop_front();
    if (start_run_ >= settings_.min_start_frames) {
      out.push_back(SpeechStart{(d - start_run_) * kFrameMs});
      in_speech_ = true;
      segment_start_frame_ = d - preroll_.size();
      segment_.clear();
      segment_.reserve(preroll_.size() * kVadFrameSamples);
      for (const auto& kept : preroll_) segment_.insert(segment_.end(), kept.begin(), kept.end());
      preroll_.clear();
      speech_frames_ = start_run_;
      silence_run_ = 0;
      start_run_ = 0;
    }
  }

  float squares = 0.0f;
  for (float x : frame) squares += x * x;
  level_sum_ += squares;
  if (++level_frames_ == kLevelGroupFrames) {
    out.push_back(Level{std::sqrt(level_sum_ / static_cast<float>(kLevelGroupFrames * kVadFrameSamples))});
    level_sum_ = 0.0f;
    level_frames_ = 0;
  }
}

void SpeechSegmenter::close_segment(std::vector<VadOutput>& out) {
  std::vector<float> samples = std::move(segment_);
  segment_ = {};
  if (speech_frames_ * kFrameMs >= settings_.min_speech_ms) {
    const std::uint64_t ts_start = segment_start_frame_ * kFrameMs;
    const std::uint64_t ts_end = ts_start + samples.size() / 16;
    out.push_back(Segment{std::move(samples), ts_start, ts_end});
  }
  speech_frames_ = 0;
}

std::vector<VadOutput> SpeechSegmenter::flush() {
  std::vector<VadOutput> out;
  evaluate_whole_frames(out);  // frames still waiting for their idle group
  if (in_speech_) {
    close_segment(out);
    out.push_back(SpeechPause{frame_count_ * kFrameMs});
    in_speech_ = false;
  }
  preroll_.clear();
  start_run_ = 0;
  buffer16k_.clear();
  return out;
}

}  // namespace zorv::audio
