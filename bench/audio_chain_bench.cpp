// How fast one source's audio goes through the chain that runs on its worker thread: down-mix and
// resample, one Silero evaluation per 32 ms frame, segmentation. Reported as a multiple of real
// time per source: the other party as a 48 kHz stereo output, the user as a 48 kHz mono microphone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <random>
#include <thread>
#include <vector>

#include "audio/segmenter/speech_segmenter.h"
#include "audio/vad/silero_vad.h"

namespace {

using namespace zorv::audio;

constexpr std::uint32_t kRate = 48000;

// Noise shaped into 200 ms "syllables" and pauses, so the segmenter opens and closes speech.
std::vector<float> speechlike_audio(double seconds, std::uint16_t channels) {
  std::mt19937 rng(42);
  std::normal_distribution<float> noise(0.0f, 0.2f);
  const std::size_t frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<float> out(frames * channels);
  for (std::size_t f = 0; f < frames; ++f) {
    const double t = static_cast<double>(f) / kRate;
    const float envelope = std::fmod(t, 2.0) < 1.2 ? static_cast<float>(0.5 + 0.5 * std::sin(t * 31.4)) : 0.01f;
    const float tone = static_cast<float>(0.3 * std::sin(2 * M_PI * 180 * t) + 0.2 * std::sin(2 * M_PI * 720 * t));
    const float x = envelope * (tone + noise(rng));
    for (std::uint16_t c = 0; c < channels; ++c) out[f * channels + c] = x;
  }
  return out;
}

std::unique_ptr<VoiceActivityDetector> make_detector(benchmark::State& state, AudioSource source) {
  auto created = shared_silero_vad()->create_detector(source, kVadSampleRate, kVadFrameSamples);
  if (!created) {
    state.SkipWithError(("VAD init error: " + created.error()).c_str());
    return nullptr;
  }
  return std::move(created).value();
}

// One source's chain fed in 10 ms batches, as the device callbacks deliver them.
void run_chain(benchmark::State& state, AudioSource source, std::uint16_t channels) {
  const double seconds = 10.0;
  const auto audio = speechlike_audio(seconds, channels);
  const std::size_t batch = kRate / 100 * channels;
  auto detector = make_detector(state, source);
  if (!detector) return;
  SpeechSegmenter segmenter(segmenter_settings_for(source, kRate, channels), std::move(detector));
  std::size_t outputs = 0;
  for (auto _ : state) {
    for (std::size_t at = 0; at < audio.size(); at += batch) {
      outputs += segmenter.process(std::span<const float>(audio).subspan(at, batch)).size();
    }
  }
  benchmark::DoNotOptimize(outputs);
  // Rates over wall time: audio seconds per second is the multiple of real time.
  state.counters["x_realtime"] =
      benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["frames_per_s"] =
      benchmark::Counter(seconds * 31.25 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_AudioChainRemote48kStereo(benchmark::State& state) { run_chain(state, AudioSource::Remote, 2); }
BENCHMARK(BM_AudioChainRemote48kStereo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AudioChainSelf48kMono(benchmark::State& state) { run_chain(state, AudioSource::Mine, 1); }
BENCHMARK(BM_AudioChainSelf48kMono)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VadFrame(benchmark::State& state) {
  auto detector = make_detector(state, AudioSource::Remote);
  if (!detector) return;
  const auto audio = speechlike_audio(1.0, 2);
  std::vector<float> frame(kVadFrameSamples);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = audio[(i + 4000) * 2];
  for (auto _ : state) benchmark::DoNotOptimize(detector->speech_probability(frame));
}
BENCHMARK(BM_VadFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Digital silence, as an idle output's monitor delivers it: the model's state decays towards zero.
void BM_VadFrameSilence(benchmark::State& state) {
  auto detector = make_detector(state, AudioSource::Remote);
  if (!detector) return;
  const std::vector<float> frame(kVadFrameSamples, 0.0f);
  for (int i = 0; i < 200; ++i) benchmark::DoNotOptimize(detector->speech_probability(frame));
  for (auto _ : state) benchmark::DoNotOptimize(detector->speech_probability(frame));
}
BENCHMARK(BM_VadFrameSilence)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One frame every 32 ms, as the worker evaluates them while listening: between frames the thread
// sleeps, so caches and the core's clock are as the program finds them, not warmed by a tight loop.
void BM_VadFramePaced(benchmark::State& state) {
  auto detector = make_detector(state, AudioSource::Remote);
  if (!detector) return;
  const std::vector<float> frame(kVadFrameSamples, 0.0f);
  auto next = std::chrono::steady_clock::now();
  for (auto _ : state) {
    next += std::chrono::milliseconds(32);
    std::this_thread::sleep_until(next);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(detector->speech_probability(frame));
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_VadFramePaced)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(100);

double thread_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The other party's chain listening to digital silence at the pace the device delivers it (a
// 10 ms batch every 10 ms): CPU time of the chain as % of one core.
void BM_AudioChainSilencePaced(benchmark::State& state) {
  auto detector = make_detector(state, AudioSource::Remote);
  if (!detector) return;
  SpeechSegmenter segmenter(segmenter_settings_for(AudioSource::Remote, kRate, 2), std::move(detector));
  const std::vector<float> batch(kRate / 100 * 2, 0.0f);
  constexpr int kBatches = 300;  // 3 s of audio
  double cpu = 0.0;
  for (auto _ : state) {
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatches; ++i) {
      next += std::chrono::milliseconds(10);
      std::this_thread::sleep_until(next);
      const double start = thread_cpu_seconds();
      benchmark::DoNotOptimize(segmenter.process(batch));
      cpu += thread_cpu_seconds() - start;
    }
  }
  state.counters["core_pct"] = 100.0 * cpu / (0.01 * kBatches * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AudioChainSilencePaced)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
