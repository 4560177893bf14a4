// Live capture on the PulseAudio server (run inside tests/env/with-test-env.sh):
//  - BM_SpeechEndToSegment: time from the end of a played utterance (paplay has drained it into the
//    "speakers" sink) to the "audio:segment" event of the Remote worker. Dominated by the 300 ms
//    pause that closes a Remote segment, plus fragment and frame granularity.
//  - BM_CaptureCpuPerMinute: CPU time of this process per minute of capturing both sources, with the
//    speakers silent (arg 0) or playing a question every ~2.4 s (arg 1).
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "audio/capture/capture_controller.h"
#include "audio/capture/pulse/pulse_device_library.h"
#include "audio/vad/silero_vad.h"

namespace {

using namespace zorv::audio;
using Clock = std::chrono::steady_clock;

class SegmentWatch final : public AudioEventSink {
 public:
  zorv::Result<void> emit(std::string_view name, const std::string&) override {
    std::lock_guard lock(mutex_);
    if (name == kLevelEvent) ++levels_;
    if (name == kSegmentEvent) {
      ++segments_;
      last_segment_ = Clock::now();
      changed_.notify_all();
    }
    return {};
  }
  std::size_t segments() {
    std::lock_guard lock(mutex_);
    return segments_;
  }
  bool wait_for_levels(std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      {
        std::lock_guard lock(mutex_);
        if (levels_ > 0) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // The time of the segment after the first `seen`, or nullopt after the limit.
  std::optional<Clock::time_point> wait_for_segment_after(std::size_t seen, std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, limit, [&] { return segments_ > seen; })) return std::nullopt;
    return last_segment_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t levels_ = 0;
  std::size_t segments_ = 0;
  Clock::time_point last_segment_;
};

double process_cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// An utterance without trailing silence, so paplay's exit marks the end of speech.
std::string make_utterance() {
  const auto dir = std::filesystem::temp_directory_path();
  const std::string raw = (dir / ("zorv-bench-raw-" + std::to_string(::getpid()) + ".wav")).string();
  const std::string trimmed = (dir / ("zorv-bench-speech-" + std::to_string(::getpid()) + ".wav")).string();
  const std::string command = "espeak-ng -w " + raw + " \"What is your greatest strength?\" && sox " + raw + " " +
                              trimmed + " reverse silence 1 0.01 0.5% reverse";
  if (std::system(command.c_str()) != 0) return {};
  std::filesystem::remove(raw);
  return trimmed;
}

struct LiveCapture {
  std::shared_ptr<SegmentWatch> watch = std::make_shared<SegmentWatch>();
  CaptureController controller{std::make_shared<PulseDeviceLibrary>(), shared_silero_vad()};

  bool start(benchmark::State& state, CaptureOptions options) {
    zorv::CommandResult started = controller.start(options, watch);
    if (!started) {
      state.SkipWithError(("start_capture: " + started.error()).c_str());
      return false;
    }
    // The first batches after start (and the model load) are not what is measured.
    if (!watch->wait_for_levels(std::chrono::seconds(5))) {
      state.SkipWithError("no audio delivered");
      return false;
    }
    return true;
  }
  ~LiveCapture() { controller.stop(); }
};

void BM_SpeechEndToSegment(benchmark::State& state) {
  const std::string utterance = make_utterance();
  if (utterance.empty()) {
    state.SkipWithError("espeak-ng or sox failed");
    return;
  }
  LiveCapture capture;
  if (!capture.start(state, CaptureOptions{})) return;
  const std::string play = "paplay --device=speakers " + utterance;
  for (auto _ : state) {
    const std::size_t seen = capture.watch->segments();
    if (std::system(play.c_str()) != 0) {
      state.SkipWithError("paplay failed");
      break;
    }
    const auto speech_end = Clock::now();
    const auto segment = capture.watch->wait_for_segment_after(seen, std::chrono::seconds(5));
    if (!segment) {
      state.SkipWithError("no segment within 5 s");
      break;
    }
    const double latency = std::chrono::duration<double>(*segment - speech_end).count();
    state.SetIterationTime(latency > 0 ? latency : 0.0);
  }
  std::filesystem::remove(utterance);
}
BENCHMARK(BM_SpeechEndToSegment)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

void BM_CaptureCpuPerMinute(benchmark::State& state) {
  const bool speaking = state.range(0) != 0;
  const std::string utterance = speaking ? make_utterance() : std::string();
  if (speaking && utterance.empty()) {
    state.SkipWithError("espeak-ng or sox failed");
    return;
  }
  LiveCapture capture;
  if (!capture.start(state, CaptureOptions{true, true})) return;
  constexpr double kWindowSeconds = 10.0;
  double cpu_seconds = 0.0;
  for (auto _ : state) {
    const double cpu_before = process_cpu_seconds();
    const auto wall_start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - wall_start).count() < kWindowSeconds) {
      if (speaking) {
        // A pause after each question, so the segmenter closes segments as in a conversation.
        (void)std::system(("paplay --device=speakers " + utterance).c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wall_start).count();
    cpu_seconds = (process_cpu_seconds() - cpu_before) * 60.0 / wall;
  }
  state.counters["cpu_s_per_min"] = cpu_seconds;
  state.counters["segments"] = static_cast<double>(capture.watch->segments());
  if (speaking) std::filesystem::remove(utterance);
}
BENCHMARK(BM_CaptureCpuPerMinute)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
