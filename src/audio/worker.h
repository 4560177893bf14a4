#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "audio/audio_events.h"
#include "audio/audio_source.h"
#include "audio/batch_channel.h"
#include "audio/vad/voice_detector.h"

#include "shell/result.h"

namespace zorv::audio {

// Everything a source's worker owns; moved into the thread at start.
struct AudioWorkerInputs {
  std::shared_ptr<AudioEventSink> sink;
  AudioSource source = AudioSource::Remote;
  BatchReceiver receiver;
  std::uint32_t sample_rate = 0;              // device rate, Hz
  std::uint16_t channels = 0;                 // device channels; 0 counts as mono
  std::shared_ptr<VoiceDetectorFactory> vad;  // normally shared_silero_vad()
  // Current time in Unix milliseconds; left empty, the system clock (before 1970 reads as 0).
  std::function<std::uint64_t()> now_ms;
};

// The worker's thread body: creates the detector, segments every batch until the channel is closed
// and drained, then flushes. All its events have been emitted when it returns.
void audio_worker_loop(AudioWorkerInputs inputs);

// A running worker thread, named "audio-" + the source's display name.
class AudioWorker {
 public:
  // Starts the thread; fails with the system's description.
  static Result<AudioWorker> start(AudioWorkerInputs inputs);

  AudioWorker(AudioWorker&&) noexcept = default;
  AudioWorker& operator=(AudioWorker&&) noexcept;
  AudioWorker(const AudioWorker&) = delete;
  AudioWorker& operator=(const AudioWorker&) = delete;
  // A worker neither joined nor detached is detached: it ends by itself once its channel closes.
  ~AudioWorker();

  // Waits for the thread to end (close the channel's sending end first, or this waits forever).
  void join();
  void detach();
  bool joinable() const { return thread_.joinable(); }

 private:
  explicit AudioWorker(std::thread thread) : thread_(std::move(thread)) {}
  std::thread thread_;
};

}  // namespace zorv::audio
