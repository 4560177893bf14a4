#include "audio/segmenter/speech_segmenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "scripted_detector.h"

namespace zorv::audio {
namespace {

using testing_support::ScriptedDetector;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<float> repeat(float p, std::size_t n) { return std::vector<float>(n, p); }

std::vector<float> concat(std::initializer_list<std::vector<float>> parts) {
  std::vector<float> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// One line per output, so a failing sequence reads at a glance. Levels are left out unless asked.
std::vector<std::string> describe(const std::vector<VadOutput>& outputs, bool with_levels = false) {
  std::vector<std::string> lines;
  for (const auto& output : outputs) {
    if (auto* s = std::get_if<SpeechStart>(&output)) lines.push_back("start " + std::to_string(s->ms));
    if (auto* p = std::get_if<SpeechPause>(&output)) lines.push_back("pause " + std::to_string(p->ms));
    if (auto* g = std::get_if<Segment>(&output)) {
      lines.push_back("segment " + std::to_string(g->ts_start) + "-" + std::to_string(g->ts_end) + " " +
                      std::to_string(g->samples.size() / kVadFrameSamples) + " frames");
    }
    if (with_levels && std::holds_alternative<Level>(output)) lines.push_back("level");
  }
  return lines;
}

std::vector<Segment> segments_of(const std::vector<VadOutput>& outputs) {
  std::vector<Segment> out;
  for (const auto& output : outputs) {
    if (auto* segment = std::get_if<Segment>(&output)) out.push_back(*segment);
  }
  return out;
}

// 16 kHz mono audio whose frame i holds the value i / 1000, so segment contents show which frames they hold.
std::vector<float> numbered_frames(std::size_t frames) {
  std::vector<float> out;
  for (std::size_t i = 0; i < frames; ++i) out.insert(out.end(), kVadFrameSamples, static_cast<float>(i) / 1000.0f);
  return out;
}

struct Run {
  std::vector<VadOutput> process;
  std::vector<VadOutput> flush;
  std::vector<VadOutput> all() const {
    auto out = process;
    out.insert(out.end(), flush.begin(), flush.end());
    return out;
  }
};

// Runs a scripted 16 kHz mono stream of script.size() frames through a segmenter, then flushes.
Run run_script(AudioSource source, const std::vector<float>& script) {
  SpeechSegmenter segmenter(segmenter_settings_for(source, 16000, 1), std::make_unique<ScriptedDetector>(script));
  Run run;
  run.process = segmenter.process(numbered_frames(script.size()));
  run.flush = segmenter.flush();
  return run;
}

TEST(Segmenter, StartRunOpensSpeechWithPrerollFromStreamStart) {
  const auto run = run_script(AudioSource::Remote, concat({repeat(0.0f, 4), repeat(0.5f, 13)}));
  EXPECT_EQ(describe(run.process), (std::vector<std::string>{"start 128"}));
  ASSERT_EQ(describe(run.flush), (std::vector<std::string>{"segment 0-544 17 frames", "pause 544"}));
  const Segment segment = segments_of(run.flush).at(0);
  EXPECT_EQ(segment.samples.front(), 0.0f);  // the pre-roll reaches back to frame 0
  EXPECT_EQ(segment.samples.back(), 0.016f);
}

TEST(Segmenter, PrerollIsBoundedToThirteenFrames) {
  // Start run on frames 18-20 (0-based 17..19): the pre-roll keeps frames 7..19.
  const auto run = run_script(AudioSource::Remote, concat({repeat(0.0f, 17), repeat(0.9f, 13)}));
  EXPECT_EQ(describe(run.all()), (std::vector<std::string>{"start 544", "segment 224-960 23 frames", "pause 960"}));
  EXPECT_EQ(segments_of(run.flush).at(0).samples.front(), 0.007f);
}

TEST(Segmenter, StartThreshold) {
  struct Case {
    std::vector<float> script;
    bool starts;
  } cases[] = {
      {{0.49f, 0.9f, 0.9f}, false},
      {{0.5f, 0.5f, 0.5f}, true},
      {{0.9f, 0.9f, kNaN, 0.9f, 0.9f}, false},  // NaN breaks the run
      {{0.9f, 0.9f, 0.1f, 0.9f, 0.9f, 0.9f}, true},
  };
  for (const auto& c : cases) {
    const auto run = run_script(AudioSource::Remote, c.script);
    const bool started = !describe(run.process).empty();
    EXPECT_EQ(started, c.starts) << "script of " << c.script.size() << " frames starting " << c.script[0];
  }
}

TEST(Segmenter, EndThresholdAndSilenceRun) {
  struct Case {
    const char* name;
    AudioSource source;
    std::vector<float> script;
    std::vector<std::string> expected;
  } cases[] = {
      {"0.35 is speech",
       AudioSource::Remote,
       concat({repeat(0.9f, 3), repeat(0.35f, 10)}),
       {"start 0", "segment 0-416 13 frames", "pause 416"}},  // closed only by the flush
      {"0.3499 is silence",
       AudioSource::Remote,
       concat({repeat(0.9f, 13), repeat(0.3499f, 10)}),
       {"start 0", "segment 0-736 23 frames", "pause 736"}},
      {"NaN counts as speech",
       AudioSource::Remote,
       concat({repeat(0.9f, 3), repeat(kNaN, 10), repeat(0.0f, 10)}),
       {"start 0", "segment 0-736 23 frames", "pause 736"}},
      {"12 speech frames are dropped",
       AudioSource::Remote,
       concat({repeat(0.9f, 12), repeat(0.0f, 10)}),
       {"start 0", "pause 704"}},
      {"13 speech frames are kept",
       AudioSource::Remote,
       concat({repeat(0.9f, 13), repeat(0.0f, 10)}),
       {"start 0", "segment 0-736 23 frames", "pause 736"}},
      {"Mine: 28 silent frames keep speech open",
       AudioSource::Mine,
       concat({repeat(0.9f, 13), repeat(0.0f, 28)}),
       {"start 0", "segment 0-1312 41 frames", "pause 1312"}},  // from the flush
      {"Mine: the 29th closes it",
       AudioSource::Mine,
       concat({repeat(0.9f, 13), repeat(0.0f, 29)}),
       {"start 0", "segment 0-1344 42 frames", "pause 1344"}},
  };
  for (const auto& c : cases) {
    const auto run = run_script(c.source, c.script);
    EXPECT_EQ(describe(run.all()), c.expected) << c.name;
  }
  // Closed by silence, the events come from process() itself, not from the flush.
  EXPECT_TRUE(run_script(AudioSource::Mine, concat({repeat(0.9f, 13), repeat(0.0f, 29)})).flush.empty());
  EXPECT_FALSE(run_script(AudioSource::Mine, concat({repeat(0.9f, 13), repeat(0.0f, 28)})).flush.empty());
}

TEST(Segmenter, LongSpeechIsSplitIntoContiguousSegments) {
  const auto run = run_script(AudioSource::Remote, repeat(0.9f, 469 * 2 + 20));
  EXPECT_EQ(describe(run.all()),
            (std::vector<std::string>{"start 0", "segment 0-15008 469 frames", "segment 15008-30016 469 frames",
                                      "segment 30016-30656 20 frames", "pause 30656"}));
  // The second segment continues exactly where the first ended.
  const auto segments = segments_of(run.process);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[1].samples.front(), 0.469f);
}

TEST(Segmenter, SplitSegmentNeedsItsOwnSpeech) {
  // After a split speech_frames restarts from 0: 12 speech frames then silence are not kept.
  const auto run = run_script(AudioSource::Remote, concat({repeat(0.9f, 469 + 12), repeat(0.0f, 10)}));
  EXPECT_EQ(describe(run.all()), (std::vector<std::string>{"start 0", "segment 0-15008 469 frames", "pause 15712"}));
}

TEST(Segmenter, LevelsEveryThirdFrameAfterTheFrameEvents) {
  const auto run = run_script(AudioSource::Remote, concat({repeat(0.0f, 3), repeat(0.9f, 3), repeat(0.0f, 2)}));
  EXPECT_EQ(describe(run.process, true), (std::vector<std::string>{"level", "start 96", "level"}));
}

TEST(Segmenter, LevelIsRmsOfThreeFrames) {
  SpeechSegmenter silent(segmenter_settings_for(AudioSource::Remote, 16000, 1),
                         std::make_unique<ScriptedDetector>(std::vector<float>{}));
  const auto zeros = silent.process(std::vector<float>(1536 * 4 + 100, 0.0f));
  ASSERT_EQ(zeros.size(), 4u);  // only levels, one per 1536 samples
  for (const auto& output : zeros) EXPECT_EQ(std::get<Level>(output).rms, 0.0f);

  SpeechSegmenter loud(segmenter_settings_for(AudioSource::Remote, 16000, 1),
                       std::make_unique<ScriptedDetector>(std::vector<float>{}));
  std::vector<float> audio(1536, 0.0f);
  for (std::size_t i = 0; i < audio.size(); ++i) audio[i] = i < 512 ? 0.6f : 0.0f;  // rms = 0.6 / sqrt(3)
  const auto levels = loud.process(audio);
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_NEAR(std::get<Level>(levels[0]).rms, 0.6f / std::sqrt(3.0f), 1e-5f);
}

TEST(Segmenter, OutputsDoNotDependOnBatchSizes) {
  std::mt19937 rng(4);
  std::uniform_real_distribution<float> prob(0.0f, 1.0f);
  std::vector<float> script;
  // Bursts of likely and unlikely frames so that speech opens and closes several times.
  for (int burst = 0; burst < 40; ++burst) {
    const float bias = burst % 2 ? 0.6f : 0.0f;
    for (int i = 0; i < 25; ++i) script.push_back(std::min(1.0f, bias + 0.4f * prob(rng)));
  }
  std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
  std::vector<float> stream(script.size() * 512 * 3 * 2);  // 48 kHz stereo
  for (auto& x : stream) x = sample(rng);

  // max_frames 0: the whole stream in one batch.
  auto run_batches = [&](std::size_t max_frames) {
    SpeechSegmenter segmenter(segmenter_settings_for(AudioSource::Remote, 48000, 2),
                              std::make_unique<ScriptedDetector>(script));
    std::vector<VadOutput> out;
    std::uniform_int_distribution<std::size_t> size(1, std::max<std::size_t>(max_frames, 1));
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t n = max_frames == 0 ? stream.size() : std::min(size(rng) * 2, stream.size() - at);
      auto part = segmenter.process(std::span<const float>(stream).subspan(at, n));
      out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
      at += n;
    }
    auto tail = segmenter.flush();
    out.insert(out.end(), std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
    return out;
  };
  const auto whole = run_batches(0);
  EXPECT_GT(describe(whole).size(), 10u);  // the script really opens and closes speech
  for (std::size_t max_frames : {1u, 441u, 4096u}) {
    EXPECT_TRUE(run_batches(max_frames) == whole) << "batches up to " << max_frames << " frames";
  }
}

TEST(Segmenter, FlushOfIdleStreamIsEmptyAndDropsPartialFrames) {
  std::size_t frames_seen = 0;
  SpeechSegmenter segmenter(segmenter_settings_for(AudioSource::Mine, 16000, 1),
                            std::make_unique<ScriptedDetector>(repeat(0.9f, 10), &frames_seen));
  const auto out = segmenter.process(std::vector<float>(511 + 512 * 2, 0.1f));
  EXPECT_EQ(frames_seen, 0u);  // two idle frames wait for a third
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(segmenter.flush().empty());
  EXPECT_EQ(frames_seen, 2u);  // the flush evaluates them; the incomplete frame is never evaluated
}

// Frames fed one at a time: how many the detector has seen after each, and what that call returned.
TEST(Segmenter, IdleFramesWaitForAGroupOfThreeAndSpeechFramesDoNot) {
  std::size_t frames_seen = 0;
  SpeechSegmenter segmenter(segmenter_settings_for(AudioSource::Remote, 16000, 1),
                            std::make_unique<ScriptedDetector>(repeat(0.9f, 20), &frames_seen));
  const std::vector<float> frame(kVadFrameSamples, 0.1f);
  const struct {
    std::size_t seen;
    std::vector<std::string> out;
  } steps[] = {
      {0, {}}, {0, {}}, {3, {"start 0"}},  // idle: the third frame completes the group
      {4, {}}, {5, {}},                    // in speech: each frame at once
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const auto out = segmenter.process(frame);
    EXPECT_EQ(frames_seen, steps[i].seen) << "after frame " << i + 1;
    EXPECT_EQ(describe(out), steps[i].out) << "after frame " << i + 1;
  }
}

// A worker waits for samples_before_output() before it hands over audio. Fed one device frame short
// of it, the segmenter must evaluate nothing (else waiting would have delayed that frame); fed two
// device frames more, it must have evaluated (else the wait was for nothing). Through idle, a start,
// speech and its close, at common device rates.
TEST(Segmenter, SamplesBeforeOutputIsWhatTheNextEvaluationNeeds) {
  const auto script = concat({repeat(0.0f, 7), repeat(0.9f, 20), repeat(0.0f, 20)});
  for (const auto& [rate, channels] :
       {std::pair<std::uint32_t, std::size_t>{48000, 2}, {44100, 2}, {16000, 1}, {8000, 1}}) {
    std::size_t frames_seen = 0;
    SpeechSegmenter segmenter(segmenter_settings_for(AudioSource::Remote, rate, static_cast<std::uint16_t>(channels)),
                              std::make_unique<ScriptedDetector>(script, &frames_seen));
    std::vector<std::string> events;
    const auto feed = [&](std::size_t samples) {
      for (const auto& line : describe(segmenter.process(std::vector<float>(samples, 0.1f)))) events.push_back(line);
    };
    while (frames_seen + 3 < script.size()) {
      const std::size_t wanted = segmenter.samples_before_output();
      const std::size_t seen = frames_seen;
      const std::string where = std::to_string(rate) + " Hz, after frame " + std::to_string(seen);
      ASSERT_EQ(wanted % channels, 0u) << where;
      if (wanted > channels) {
        feed(wanted - channels);
        ASSERT_EQ(frames_seen, seen) << where;
      }
      feed(std::min(wanted, channels) + 2 * channels);
      ASSERT_GT(frames_seen, seen) << where;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"start 224", "segment 0-1184 37 frames", "pause 1184"}))
        << rate << " Hz";
  }
}

TEST(Segmenter, FlushEvaluatesWaitingFramesBeforeClosing) {
  // The first group leaves a start run of two; the fourth frame, still waiting, completes it.
  SpeechSegmenter segmenter(segmenter_settings_for(AudioSource::Remote, 16000, 1),
                            std::make_unique<ScriptedDetector>(std::vector<float>{0.0f, 0.9f, 0.9f, 0.9f}));
  EXPECT_TRUE(describe(segmenter.process(numbered_frames(3))).empty());
  EXPECT_TRUE(segmenter.process(numbered_frames(1)).empty());
  EXPECT_EQ(describe(segmenter.flush()), (std::vector<std::string>{"start 32", "pause 128"}));
}

}  // namespace
}  // namespace zorv::audio
