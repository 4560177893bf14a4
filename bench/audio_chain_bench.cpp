// How fast one source's audio goes through the chain that runs on its worker thread: down-mix and
// resample, one Silero evaluation per 32 ms frame, segmentation. Reported as a multiple of real
// time per source: the other party as a 48 kHz stereo output, the user as a 48 kHz mono microphone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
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

}  // namespace

BENCHMARK_MAIN();
