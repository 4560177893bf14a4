#include "audio/worker.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "audio/segmenter/speech_segmenter.h"
#include "audio/vad_events.h"

namespace zorv::audio {

namespace {

// Delivery may fall behind the wall clock or pause; past this lag the base jumps forward.
constexpr std::uint64_t kMaxLagMs = 500;

std::uint64_t system_now_ms() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

}  // namespace

void audio_worker_loop(AudioWorkerInputs inputs) {
  AudioEventSink& sink = *inputs.sink;
  const AudioSource source = inputs.source;
  auto now = inputs.now_ms ? std::move(inputs.now_ms) : std::function<std::uint64_t()>(system_now_ms);

  auto created = inputs.vad->create_detector(source, kVadSampleRate, kVadFrameSamples);
  if (!created) {
    report_audio_error(sink, source, "VAD init error: " + created.error());
    inputs.receiver.release();
    return;
  }

  const std::uint64_t channels = std::max<std::uint64_t>(inputs.channels, 1);
  const std::uint64_t rate = std::max<std::uint64_t>(inputs.sample_rate, 1);
  SpeechSegmenter segmenter(segmenter_settings_for(source, inputs.sample_rate, inputs.channels),
                            std::move(created).value());

  std::uint64_t base_ms = now();
  std::uint64_t total_frames = 0;
  // Batches the segmenter could do nothing with yet stay queued: the worker wakes once per
  // evaluation (every 32 ms in speech, every 96 ms while idle) rather than once per device batch,
  // and still handles each batch in order, with the time base as it stands for that batch.
  while (auto batch = inputs.receiver.receive(segmenter.samples_before_output())) {
    total_frames += batch->size() / channels;
    const std::uint64_t audio_ms = total_frames * 1000 / rate;
    const std::uint64_t current = now();
    if (current > base_ms + audio_ms + kMaxLagMs) base_ms = current - audio_ms;
    emit_vad_events({sink, source, base_ms}, segmenter.process(*batch));
  }
  emit_vad_events({sink, source, base_ms}, segmenter.flush());
}

Result<AudioWorker> AudioWorker::start(AudioWorkerInputs inputs) {
  const std::string name = "audio-" + std::string(display_name(inputs.source));
  try {
    std::thread thread([name, inputs = std::move(inputs)]() mutable {
      pthread_setname_np(pthread_self(), name.c_str());
      audio_worker_loop(std::move(inputs));
    });
    return AudioWorker(std::move(thread));
  } catch (const std::system_error& e) {
    return fail(e.what());
  }
}

AudioWorker& AudioWorker::operator=(AudioWorker&& other) noexcept {
  if (this != &other) {
    if (thread_.joinable()) thread_.detach();
    thread_ = std::move(other.thread_);
  }
  return *this;
}

AudioWorker::~AudioWorker() {
  if (thread_.joinable()) thread_.detach();
}

void AudioWorker::join() {
  if (thread_.joinable()) thread_.join();
}

void AudioWorker::detach() {
  if (thread_.joinable()) thread_.detach();
}

}  // namespace zorv::audio
