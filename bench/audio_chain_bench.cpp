// How fast one source's audio goes through the chain that runs on its worker thread: down-mix and
// resample, one Silero evaluation per 32 ms frame, segmentation. Reported as a multiple of real time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "audio/segmenter/speech_segmenter.h"
#include "audio/vad/silero_vad.h"

namespace {

using namespace zorv::audio;

constexpr std::uint32_t kRate = 48000;
constexpr std::uint16_t kChannels = 2;
constexpr std::size_t kBatchSamples = 960;  // 10 ms of 48 kHz stereo, a typical device callback

// Noise shaped into 200 ms "syllables" and pauses, so the segmenter opens and closes speech.
std::vector<float> speechlike_audio(double seconds) {
  std::mt19937 rng(42);
  std::normal_distribution<float> noise(0.0f, 0.2f);
  const std::size_t frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<float> out(frames * kChannels);
  for (std::size_t f = 0; f < frames; ++f) {
    const double t = static_cast<double>(f) / kRate;
    const float envelope = std::fmod(t, 2.0) < 1.2 ? static_cast<float>(0.5 + 0.5 * std::sin(t * 31.4)) : 0.01f;
    const float tone = static_cast<float>(0.3 * std::sin(2 * M_PI * 180 * t) + 0.2 * std::sin(2 * M_PI * 720 * t));
    const float x = envelope * (tone + noise(rng));
    out[f * 2] = x;
    out[f * 2 + 1] = x;
  }
  return out;
}

std::unique_ptr<VoiceActivityDetector> make_detector(benchmark::State& state) {
  auto created = shared_silero_vad()->create_detector(AudioSource::Remote, kVadSampleRate, kVadFrameSamples);
  if (!created) {
    state.SkipWithError(("VAD init error: " + created.error()).c_str());
    return nullptr;
  }
  return std::move(created).value();
}

void BM_AudioChain48kStereo(benchmark::State& state) {
  const double seconds = 10.0;
  const auto audio = speechlike_audio(seconds);
  auto detector = make_detector(state);
  if (!detector) return;
  SpeechSegmenter segmenter(segmenter_settings_for(AudioSource::Remote, kRate, kChannels), std::move(detector));
  std::size_t outputs = 0;
  for (auto _ : state) {
    for (std::size_t at = 0; at < audio.size(); at += kBatchSamples) {
      outputs += segmenter.process(std::span<const float>(audio).subspan(at, kBatchSamples)).size();
    }
  }
  benchmark::DoNotOptimize(outputs);
  // Rates over wall time: audio seconds per second is the multiple of real time.
  state.counters["x_realtime"] = benchmark::Counter(seconds * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
  state.counters["frames_per_s"] = benchmark::Counter(seconds * 31.25 * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AudioChain48kStereo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VadFrame(benchmark::State& state) {
  auto detector = make_detector(state);
  if (!detector) return;
  const auto audio = speechlike_audio(1.0);
  std::vector<float> frame(kVadFrameSamples);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = audio[(i + 4000) * 2];
  for (auto _ : state) benchmark::DoNotOptimize(detector->speech_probability(frame));
}
BENCHMARK(BM_VadFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
