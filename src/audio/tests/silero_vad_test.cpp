// Runs the embedded Silero model through ONNX Runtime, alone and behind the whole worker chain.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "audio/vad/silero_vad.h"
#include "audio/worker.h"
#include "recording_sink.h"

namespace zorv::audio {
namespace {

namespace fs = std::filesystem;
using testing_support::RecordingSink;

constexpr std::uint64_t kBase = 1'700'000'000'000;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "zorv-vad-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Speech from espeak-ng with 1 s of silence before and 1.5 s after, as 48 kHz stereo floats.
std::vector<float> spoken_48k_stereo(const TempDir& dir, const std::string& text) {
  const auto wav = dir.path() / "speech.wav";
  const auto raw = dir.path() / "speech.f32";
  const std::string speak = "espeak-ng -w '" + wav.string() + "' '" + text + "'";
  const std::string convert = "sox '" + wav.string() + "' -t f32 -r 48000 -c 2 '" + raw.string() + "' pad 1 1.5";
  if (std::system(speak.c_str()) != 0 || std::system(convert.c_str()) != 0) return {};
  std::ifstream in(raw, std::ios::binary);
  std::vector<float> samples(fs::file_size(raw) / sizeof(float));
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
  return samples;
}

// Feeds 10 ms batches (960 samples) through a Remote worker whose clock stands still at kBase.
std::shared_ptr<RecordingSink> run_chain(const std::vector<float>& samples) {
  auto sink = std::make_shared<RecordingSink>();
  auto channel = make_batch_channel();
  for (std::size_t at = 0; at < samples.size(); at += 960) {
    const std::size_t n = std::min<std::size_t>(960, samples.size() - at);
    channel.sender.send(SampleBatch(samples.begin() + at, samples.begin() + at + n));
  }
  channel.sender.close();
  audio_worker_loop(
      {sink, AudioSource::Remote, std::move(channel.receiver), 48000, 2, shared_silero_vad(), [] { return kBase; }});
  return sink;
}

bool onnx_runtime_mapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libonnxruntime") != std::string::npos) return true;
  return false;
}

// First in this file: every test runs in a process of its own under ctest, and in file order otherwise.
TEST(SileroVad, OnnxRuntimeIsOpenedByTheFirstDetector) {
  EXPECT_FALSE(onnx_runtime_mapped());
  auto detector = shared_silero_vad()->create_detector(AudioSource::Remote, 16000, 512);
  ASSERT_TRUE(detector) << detector.error();
  EXPECT_TRUE(onnx_runtime_mapped());
}

TEST(SileroVad, DetectorsShareTheModelAndKeepTheirOwnState) {
  auto first = shared_silero_vad()->create_detector(AudioSource::Remote, 16000, 512);
  ASSERT_TRUE(first) << first.error();
  auto second = shared_silero_vad()->create_detector(AudioSource::Mine, 16000, 512);
  ASSERT_TRUE(second) << second.error();
  const std::vector<float> silence(512, 0.0f);
  for (int i = 0; i < 10; ++i) {
    const float a = first.value()->speech_probability(silence);
    const float b = second.value()->speech_probability(silence);
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 0.5f);
    EXPECT_EQ(a, b);  // same input, same (separate) state history
  }
}

TEST(SileroVad, RefusesOtherRatesAndFrameSizes) {
  auto created = shared_silero_vad()->create_detector(AudioSource::Remote, 8000, 256);
  EXPECT_FALSE(created);
  EXPECT_FALSE(created.error().empty());
}

TEST(SileroVad, SpokenSentenceGivesOneUtterance) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const auto samples = spoken_48k_stereo(dir, "What is your greatest strength?");
  ASSERT_GT(samples.size(), 48000u * 2 * 3) << "espeak-ng or sox failed";
  const auto sink = run_chain(samples);

  const auto starts = sink->named("audio:speech_start");
  const auto segments = sink->named("audio:segment");
  const auto pauses = sink->named("audio:speech_pause");
  ASSERT_EQ(starts.size(), 1u);
  ASSERT_EQ(segments.size(), 1u);
  ASSERT_EQ(pauses.size(), 1u);
  EXPECT_TRUE(sink->named("audio:error").empty());

  const std::uint64_t total_ms = samples.size() / 2 / 48;
  const std::uint64_t start = starts[0].json()["ts"].get<std::uint64_t>() - kBase;
  const std::uint64_t seg_start = segments[0].json()["tsStart"].get<std::uint64_t>() - kBase;
  const std::uint64_t seg_end = segments[0].json()["tsEnd"].get<std::uint64_t>() - kBase;
  const std::uint64_t pause = pauses[0].json()["ts"].get<std::uint64_t>() - kBase;
  // Speech begins after the 1 s of leading silence and ends about 1.5 s before the stream does.
  EXPECT_GE(start, 900u);
  EXPECT_LE(start, 1300u);
  EXPECT_LE(start - seg_start, 320u);
  EXPECT_GT(start, seg_start);
  EXPECT_EQ(seg_end, pause);
  EXPECT_GT(pause, start + 1000);
  EXPECT_LT(pause, total_ms - 800);
  const auto wav = testing_support::base64_decode(segments[0].json()["wavB64"]);
  EXPECT_EQ((wav.size() - 44) / 32, seg_end - seg_start);

  // Levels keep coming through speech and silence alike: one per 96 ms.
  EXPECT_NEAR(static_cast<double>(sink->named("audio:level").size()), total_ms / 96.0, 2.0);
}

TEST(SileroVad, SilenceGivesOnlyLevels) {
  std::mt19937 rng(1);
  std::normal_distribution<float> hiss(0.0f, 0.003f);  // a quiet room, not digital zero
  std::vector<float> samples(48000 * 2 * 4);
  for (auto& x : samples) x = hiss(rng);
  const auto sink = run_chain(samples);
  const auto events = sink->events();
  ASSERT_FALSE(events.empty());
  for (const auto& event : events) EXPECT_EQ(event.name, "audio:level") << event.payload;
}

}  // namespace
}  // namespace zorv::audio
