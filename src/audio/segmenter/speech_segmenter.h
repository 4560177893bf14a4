#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "audio/resample/audio_resampler.h"
#include "audio/segmenter/segmenter_settings.h"
#include "audio/segmenter/vad_output.h"
#include "audio/vad/voice_detector.h"

namespace zorv::audio {

// Cuts one source's audio into speech segments: runs the detector on every 32 ms frame of 16 kHz
// audio, opens speech after a run of likely frames (keeping a pre-roll ahead of it), closes it after
// a run of silence, splits segments that grow too long and drops those with too little speech.
class SpeechSegmenter {
 public:
  SpeechSegmenter(const SegmenterSettings& settings, std::unique_ptr<VoiceActivityDetector> detector);

  // Outputs produced by one device batch (interleaved samples at the device rate), in order. While
  // idle, frames are evaluated three at a time, so an output may come with a later batch than the
  // one that completed its frame; concatenated, the outputs do not depend on the batches.
  std::vector<VadOutput> process(std::span<const float> batch);

  // Device samples (interleaved) that process() takes before it can give an output again: a worker
  // may wait for that many without delaying any output. 0 when it would evaluate a frame now.
  std::size_t samples_before_output() const;

  // Ends the stream: evaluates the whole frames still waiting, then the open segment (if kept) and
  // its SpeechPause. Audio short of a whole frame is dropped.
  std::vector<VadOutput> flush();

 private:
  void evaluate_whole_frames(std::vector<VadOutput>& out);
  void handle_frame(std::span<const float> frame, std::vector<VadOutput>& out);
  void close_segment(std::vector<VadOutput>& out);

  SegmenterSettings settings_;
  AudioResampler resampler_;
  std::unique_ptr<VoiceActivityDetector> detector_;

  std::uint64_t preroll_bound_;   // frames kept while idle
  std::uint64_t silence_frames_;  // silent frames that close speech

  std::vector<float> buffer16k_;
  std::uint64_t frame_count_ = 0;
  bool in_speech_ = false;
  std::deque<std::vector<float>> preroll_;
  std::uint64_t start_run_ = 0;
  std::vector<float> segment_;
  std::uint64_t segment_start_frame_ = 0;
  std::uint64_t speech_frames_ = 0;
  std::uint64_t silence_run_ = 0;
  std::uint64_t level_frames_ = 0;
  float level_sum_ = 0.0f;
};

}  // namespace zorv::audio
