#include "audio/worker.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <memory>
#include <string>
#include <vector>

#include "recording_sink.h"
#include "scripted_detector.h"

namespace zorv::audio {
namespace {

using testing_support::RecordingSink;
using testing_support::ScriptedDetector;

constexpr std::uint64_t kT0 = 1'700'000'000'000;

// Hands out scripted detectors, or fails with a description; records the thread each creation ran on.
class FakeVad : public VoiceDetectorFactory {
 public:
  explicit FakeVad(std::vector<float> script, std::string error = {})
      : script_(std::move(script)), error_(std::move(error)) {}
  Result<std::unique_ptr<VoiceActivityDetector>> create_detector(AudioSource, std::uint32_t rate,
                                                                 std::size_t frame) override {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    thread_name = name;
    if (!error_.empty()) return fail(error_);
    if (rate != kVadSampleRate || frame != kVadFrameSamples) return fail("wrong request");
    return std::unique_ptr<VoiceActivityDetector>(std::make_unique<ScriptedDetector>(script_));
  }
  std::string thread_name;

 private:
  std::vector<float> script_;
  std::string error_;
};

// Times returned by successive calls: the worker reads the clock once at start and once per batch.
std::function<std::uint64_t()> scripted_clock(std::vector<std::uint64_t> times) {
  auto calls = std::make_shared<std::size_t>(0);
  return [times = std::move(times), calls] { return times[std::min((*calls)++, times.size() - 1)]; };
}

struct WorkerRun {
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  std::shared_ptr<FakeVad> vad;
};

// Queues the batches, closes the channel and runs the worker body on this thread.
WorkerRun run_worker(AudioSource source, std::uint32_t rate, std::uint16_t channels,
                     const std::vector<SampleBatch>& batches, std::vector<std::uint64_t> clock,
                     std::vector<float> script) {
  WorkerRun run;
  run.vad = std::make_shared<FakeVad>(std::move(script));
  auto channel = make_batch_channel();
  for (const auto& batch : batches) channel.sender.send(batch);
  channel.sender.close();
  audio_worker_loop({run.sink, source, std::move(channel.receiver), rate, channels, run.vad, scripted_clock(clock)});
  return run;
}

std::uint64_t ts_of(const RecordingSink& sink, std::string_view event) {
  const auto events = sink.named(event);
  EXPECT_EQ(events.size(), 1u) << event;
  return events.empty() ? 0 : events[0].json()["ts"].get<std::uint64_t>();
}

TEST(AudioWorker, WallClockBase) {
  // 100 batches of 10 ms from a 48 kHz stereo device (960 samples each): 1 s of audio, 31 frames at
  // 16 kHz. Speech opens on the first frames and is still open at the end, so the speech start shows
  // the base at the beginning and the flush's pause (at 31 x 32 = 992 ms) the base at the end.
  const std::vector<SampleBatch> batches(100, SampleBatch(960, 0.1f));
  struct Case {
    const char* name;
    std::uint64_t lag_ms;    // how late every batch is handled, before the gap
    std::size_t gap_before;  // index of the batch after which delivery pauses (none: 100)
    std::uint64_t gap_ms;
    std::uint64_t end_base;  // expected base at the end
  } cases[] = {
      {"on time", 0, 100, 0, kT0},
      {"late by 500 ms never moves the base", 500, 100, 0, kT0},
      {"late by 501 ms moves it to now", 501, 100, 0, kT0 + 501},
      {"a 2 s pause jumps the base by 2 s", 0, 50, 2000, kT0 + 2000},
  };
  for (const auto& c : cases) {
    std::vector<std::uint64_t> clock = {kT0};
    for (std::size_t i = 0; i < batches.size(); ++i) {
      clock.push_back(kT0 + 10 * (i + 1) + c.lag_ms + (i >= c.gap_before ? c.gap_ms : 0));
    }
    const auto run = run_worker(AudioSource::Remote, 48000, 2, batches, clock, std::vector<float>(100, 0.9f));
    EXPECT_EQ(ts_of(*run.sink, "audio:speech_start"), c.lag_ms > 500 ? kT0 + c.lag_ms : kT0) << c.name;
    EXPECT_EQ(ts_of(*run.sink, "audio:speech_pause"), c.end_base + 992) << c.name;
  }
}

TEST(AudioWorker, ZeroChannelsCountAsMono) {
  // 16 kHz, 0 channels: each 512-sample batch is one frame and 32 ms. Handling every batch exactly
  // 500 ms late keeps the base only if frames are counted as mono.
  const std::vector<SampleBatch> batches(30, SampleBatch(512, 0.1f));
  std::vector<std::uint64_t> clock = {kT0};
  for (std::size_t i = 0; i < batches.size(); ++i) clock.push_back(kT0 + 32 * (i + 1) + 500);
  const auto run = run_worker(AudioSource::Mine, 16000, 0, batches, clock, std::vector<float>(30, 0.9f));
  EXPECT_EQ(run.sink->named("audio:level").size(), 10u);
  EXPECT_EQ(ts_of(*run.sink, "audio:speech_pause"), kT0 + 30 * 32);
}

TEST(AudioWorker, FlushEventsAreSentBeforeJoinReturns) {
  auto sink = std::make_shared<RecordingSink>();
  auto vad = std::make_shared<FakeVad>(std::vector<float>(100, 0.9f));
  auto channel = make_batch_channel();
  auto worker = AudioWorker::start({sink, AudioSource::Mine, std::move(channel.receiver), 44100, 1, vad, {}});
  ASSERT_TRUE(worker) << worker.error();
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(channel.sender.send(SampleBatch(441, 0.2f)));  // 600 ms of speech
  channel.sender.close();
  worker.value().join();

  const auto events = sink->events();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[events.size() - 2].name, "audio:segment");
  EXPECT_EQ(events.back().name, "audio:speech_pause");
  EXPECT_EQ(events[events.size() - 2].json()["tsEnd"], events.back().json()["ts"]);
  EXPECT_EQ(vad->thread_name, "audio-Mine");
}

TEST(AudioWorker, DetectorFailureReportsAndEnds) {
  auto sink = std::make_shared<RecordingSink>();
  auto vad = std::make_shared<FakeVad>(std::vector<float>{}, "model missing");
  auto channel = make_batch_channel();
  channel.sender.send(SampleBatch(960, 0.1f));
  testing::internal::CaptureStderr();
  audio_worker_loop({sink, AudioSource::Remote, std::move(channel.receiver), 48000, 2, vad, {}});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[audio:Remote] VAD init error: model missing\n");
  const auto events = sink->events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "audio:error");
  EXPECT_EQ(events[0].payload, R"({"source":"remote","message":"VAD init error: model missing"})");
  EXPECT_FALSE(channel.sender.send(SampleBatch(960, 0.1f)));  // the receiving end is gone
}

}  // namespace
}  // namespace zorv::audio
