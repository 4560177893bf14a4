#include "audio/resample/audio_resampler.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zorv::audio {
namespace {

std::vector<float> random_samples(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  std::vector<float> out(n);
  for (auto& x : out) x = dist(rng);
  return out;
}

// Feeds samples in batches of sizes drawn from [1, max_batch] (rounded to whole frames).
std::vector<float> resample_in_batches(const std::vector<float>& samples, std::size_t channels, double step,
                                       std::size_t max_batch_frames, unsigned seed) {
  AudioResampler resampler(channels, step);
  std::vector<float> out;
  std::mt19937 rng(seed);
  std::uniform_int_distribution<std::size_t> size(1, max_batch_frames);
  for (std::size_t at = 0; at < samples.size();) {
    const std::size_t n = std::min(size(rng) * channels, samples.size() - at);
    resampler.resample_to_16k(std::span<const float>(samples).subspan(at, n), out);
    at += n;
  }
  return out;
}

struct WindowCase {
  double rate;
  std::vector<std::pair<std::size_t, std::size_t>> windows;  // input ranges, end exclusive
};

class ResamplerWindows : public testing::TestWithParam<WindowCase> {};

TEST_P(ResamplerWindows, EachOutputAveragesItsWindow) {
  const auto& c = GetParam();
  const auto input = random_samples(64, 7);
  AudioResampler resampler(1, c.rate / 16000.0);
  std::vector<float> out;
  resampler.resample_to_16k(input, out);
  ASSERT_GE(out.size(), c.windows.size());
  for (std::size_t i = 0; i < c.windows.size(); ++i) {
    const auto [start, end] = c.windows[i];
    float sum = 0.0f;
    for (std::size_t k = start; k < end; ++k) sum += input[k];
    EXPECT_EQ(out[i], sum / static_cast<float>(end - start)) << "output " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, ResamplerWindows,
                         testing::Values(WindowCase{48000, {{0, 2}, {2, 5}, {5, 8}, {8, 11}}},
                                         WindowCase{44100, {{0, 2}, {2, 5}, {5, 7}, {7, 10}}},
                                         WindowCase{16000, {{0, 1}, {1, 2}, {2, 3}}},
                                         WindowCase{8000, {{0, 1}, {1, 2}, {1, 2}, {2, 3}, {2, 3}}}));

TEST(Resampler, SixteenKilohertzMonoIsIdentityForAnyBatchSizes) {
  const auto input = random_samples(10000, 1);
  for (std::size_t max_batch : {1u, 7u, 512u, 4000u}) {
    EXPECT_EQ(resample_in_batches(input, 1, 1.0, max_batch, 3), input) << "batches up to " << max_batch;
  }
}

TEST(Resampler, StereoExampleKeepsThirdSamplePending) {
  const std::vector<float> batch = {0.1f, 0.3f, 0.5f, 0.7f, 0.2f, 0.4f};
  AudioResampler resampler(2, 3.0);
  std::vector<float> out;
  resampler.resample_to_16k(batch, out);
  const float m1 = (0.1f + 0.3f) / 2.0f;
  const float m2 = (0.5f + 0.7f) / 2.0f;
  const float m3 = (0.2f + 0.4f) / 2.0f;
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], (m1 + m2) / 2.0f);
  EXPECT_EQ(resampler.pending(), std::vector<float>{m3});
  EXPECT_EQ(resampler.position(), 1.0);

  const std::vector<float> next = {0.6f, 0.8f, -0.2f, -0.4f, 0.9f, 0.9f};
  resampler.resample_to_16k(next, out);
  const float m4 = (0.6f + 0.8f) / 2.0f;
  const float m5 = (-0.2f + -0.4f) / 2.0f;
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1], (m3 + m4 + m5) / 3.0f);
}

TEST(Resampler, OddStereoBatchDropsItsLastSample) {
  const auto stream = random_samples(24, 5);
  std::vector<float> odd(stream.begin(), stream.begin() + 12);
  odd.push_back(99.0f);  // incomplete frame: must not reach the output nor shift later frames
  AudioResampler with_odd(2, 3.0);
  AudioResampler reference(2, 3.0);
  std::vector<float> got, want;
  with_odd.resample_to_16k(odd, got);
  with_odd.resample_to_16k(std::span<const float>(stream).subspan(12), got);
  reference.resample_to_16k(stream, want);
  EXPECT_EQ(got, want);
}

TEST(Resampler, FortyEightKilohertzOutputDoesNotDependOnSplit) {
  const auto stream = random_samples(2 * 48000, 11);
  const auto whole = resample_in_batches(stream, 2, 3.0, stream.size(), 1);
  EXPECT_EQ(whole.size(), 16000u);
  for (std::size_t max_batch : {1u, 3u, 480u, 1000u}) {
    EXPECT_EQ(resample_in_batches(stream, 2, 3.0, max_batch, 9), whole) << "batches up to " << max_batch;
  }
}

TEST(Resampler, EmptyBatchChangesNothing) {
  AudioResampler resampler(2, 2.75625);
  std::vector<float> out;
  resampler.resample_to_16k(random_samples(10, 2), out);
  const auto pending = resampler.pending();
  const double position = resampler.position();
  const std::size_t produced = out.size();
  resampler.resample_to_16k({}, out);
  EXPECT_EQ(out.size(), produced);
  EXPECT_EQ(resampler.pending(), pending);
  EXPECT_EQ(resampler.position(), position);
}

// frames_before(n) is what a worker waits for before it resamples again: the frames it names must
// never be more than the fewest that bring out n samples (else the wait delays them), and only a
// frame or two fewer (else the wait saves nothing).
TEST(Resampler, FramesBeforeIsTheFewestFramesThatBringTheOutputs) {
  for (const double rate : {8000.0, 16000.0, 22050.0, 44100.0, 48000.0, 96000.0}) {
    for (const std::size_t channels : {1u, 2u}) {
      for (unsigned seed = 1; seed <= 5; ++seed) {
        AudioResampler resampler(channels, rate / 16000.0);
        std::vector<float> ignored;
        resampler.resample_to_16k(random_samples(channels * (seed * 37 % 500), seed), ignored);
        for (const std::size_t wanted : {1u, 511u, 1536u}) {
          const std::size_t frames = resampler.frames_before(wanted);
          const auto outputs_after = [&](std::size_t fed) {
            AudioResampler copy = resampler;
            std::vector<float> out;
            copy.resample_to_16k(random_samples(fed * channels, 3), out);
            return out.size();
          };
          const std::string where = "rate " + std::to_string(rate) + ", channels " + std::to_string(channels) +
                                    ", seed " + std::to_string(seed) + ", wanted " + std::to_string(wanted);
          if (frames > 0) {
            EXPECT_LT(outputs_after(frames - 1), wanted) << where;
          }
          EXPECT_GE(outputs_after(frames + 2), wanted) << where;
        }
      }
    }
  }
  EXPECT_EQ(AudioResampler(2, 3.0).frames_before(0), 0u);
}

}  // namespace
}  // namespace zorv::audio
