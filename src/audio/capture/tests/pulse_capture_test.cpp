// Against the test session's sound server, PulseAudio or PipeWire's pulse server
// (tests/env/sound-devices.sh): "speakers" is the default sink (48 kHz stereo, "Test_Speakers"),
// "speakers_alt" a second sink, and "virtual_mic" (48 kHz mono, "Test_Microphone") the default
// source, fed through the "mic_feed" sink. A new default takes effect a moment after pactl returns
// on PipeWire, so the tests wait for it rather than read once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "audio/capture/capture_controller.h"
#include "audio/capture/pulse/pulse_device_library.h"
#include "audio/capture/sample_batches.h"
#include "audio/vad/silero_vad.h"
#include "fake_devices.h"

namespace zorv::audio {
namespace {

using namespace std::chrono_literals;
using testing::FixedDetectorFactory;
using testing::RecordingSink;

int run(const std::string& command) { return std::system(command.c_str()); }

std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  return out;
}

std::filesystem::path temp_file(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("zorv-capture-" + std::to_string(::getpid()) + "-" + name);
}

// What one stream has delivered so far.
struct Delivery {
  std::mutex mutex;
  std::size_t batches = 0;
  std::size_t samples = 0;
  float peak = 0.0f;
  std::vector<std::string> errors;

  void reset() {
    std::lock_guard lock(mutex);
    batches = samples = 0;
    peak = 0.0f;
  }
};

struct OpenStream {
  DeviceConfig config;
  std::unique_ptr<AudioInputStream> stream;
};

OpenStream open_stream(AudioDevice& device, const std::shared_ptr<Delivery>& delivery) {
  auto config = device.default_config().value();
  auto result = device.build_input_stream(
      config,
      [delivery, format = config.format](std::span<const std::byte> buffer) {
        SampleBatch batch = batch_from_buffer(format, buffer);
        std::lock_guard lock(delivery->mutex);
        ++delivery->batches;
        delivery->samples += batch.size();
        for (float sample : batch) delivery->peak = std::max(delivery->peak, std::fabs(sample));
      },
      [delivery](const std::string& description) {
        std::lock_guard lock(delivery->mutex);
        delivery->errors.push_back(description);
      });
  if (!result) {
    ADD_FAILURE() << "stream not built: " << result.error();
    return {config, nullptr};
  }
  OpenStream open{config, std::move(result).value()};
  const auto started = open.stream->start();
  EXPECT_TRUE(started) << started.error();
  return open;
}

template <typename Predicate>
bool wait_until(Predicate ready, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// Sets the default sink or source ("sink" / "source") and waits until the server reports it.
bool set_default(const std::string& kind, const std::string& name) {
  if (run("pactl set-default-" + kind + " " + name) != 0) return false;
  return wait_until([&] { return output_of("pactl get-default-" + kind) == name + "\n"; }, 2s);
}

class PulseCaptureTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_TRUE(set_default("sink", "speakers"));
    EXPECT_TRUE(set_default("source", "virtual_mic"));
  }

  std::shared_ptr<PulseDeviceLibrary> library_ = std::make_shared<PulseDeviceLibrary>();
};

TEST_F(PulseCaptureTest, DefaultDevicesAreTheSinkMonitorAndTheSource) {
  auto output = library_->default_output_device();
  auto input = library_->default_input_device();
  ASSERT_NE(output, nullptr) << "no PulseAudio server? run inside tests/env/with-test-env.sh";
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(output->name().value_or(""), "Test_Speakers");
  EXPECT_EQ(input->name().value_or(""), "Test_Microphone");
  auto out_config = output->default_config().value();
  auto in_config = input->default_config().value();
  EXPECT_EQ(out_config.sample_rate, 48000u);
  EXPECT_EQ(out_config.channels, 2u);
  EXPECT_EQ(in_config.sample_rate, 48000u);
  EXPECT_EQ(in_config.channels, 1u);
}

TEST_F(PulseCaptureTest, MonitorAsDefaultSourceIsNoMicrophone) {
  // What the server does when there is no microphone: the default source is a sink's monitor.
  ASSERT_TRUE(set_default("source", "speakers.monitor"));
  EXPECT_EQ(library_->default_input_device(), nullptr);
  CaptureController controller(library_, std::make_shared<FixedDetectorFactory>(0.0f));
  CommandResult started = controller.start(CaptureOptions{true, true}, std::make_shared<RecordingSink>());
  EXPECT_EQ(started.error(), "找不到麦克风");
  EXPECT_FALSE(controller.is_capturing());
}

TEST_F(PulseCaptureTest, StreamsDeliverSteadyBatchesAtTheDeviceRateAndChannels) {
  auto delivery_out = std::make_shared<Delivery>();
  auto delivery_in = std::make_shared<Delivery>();
  auto output = library_->default_output_device();
  auto input = library_->default_input_device();
  ASSERT_TRUE(output && input);
  OpenStream remote = open_stream(*output, delivery_out);
  OpenStream mine = open_stream(*input, delivery_in);
  ASSERT_TRUE(remote.stream && mine.stream);

  // Let delivery settle, then measure one second.
  ASSERT_TRUE(wait_until(
      [&] {
        std::lock_guard l(delivery_out->mutex);
        return delivery_out->batches > 5;
      },
      5s));
  ASSERT_TRUE(wait_until(
      [&] {
        std::lock_guard l(delivery_in->mutex);
        return delivery_in->batches > 5;
      },
      5s));
  delivery_out->reset();
  delivery_in->reset();
  std::this_thread::sleep_for(1s);
  for (auto [delivery, config] : {std::pair{delivery_out, remote.config}, std::pair{delivery_in, mine.config}}) {
    std::lock_guard lock(delivery->mutex);
    const double per_second = static_cast<double>(config.sample_rate) * config.channels;
    EXPECT_GT(delivery->samples, 0.7 * per_second);
    EXPECT_LT(delivery->samples, 1.3 * per_second);
    EXPECT_EQ(delivery->samples % config.channels, 0u);
    EXPECT_GE(delivery->batches, 25u) << "delivery comes in bursts instead of ~10 ms pieces";
    EXPECT_TRUE(delivery->errors.empty());
  }
}

TEST_F(PulseCaptureTest, PlayedToneReachesTheMatchingStream) {
  const auto tone = temp_file("tone.wav");
  ASSERT_EQ(run("sox -n -r 48000 -c 2 -b 16 " + tone.string() + " synth 0.6 sine 880 vol 0.5"), 0);
  struct Case {
    const char* sink;
    bool remote;
  };
  for (const Case c : {Case{"speakers", true}, Case{"mic_feed", false}}) {
    SCOPED_TRACE(c.sink);
    auto delivery = std::make_shared<Delivery>();
    auto device = c.remote ? library_->default_output_device() : library_->default_input_device();
    ASSERT_NE(device, nullptr);
    OpenStream open = open_stream(*device, delivery);
    ASSERT_TRUE(open.stream);
    ASSERT_TRUE(wait_until(
        [&] {
          std::lock_guard l(delivery->mutex);
          return delivery->batches > 5;
        },
        5s));
    {
      std::lock_guard lock(delivery->mutex);
      EXPECT_LT(delivery->peak, 0.01f) << "the device was not silent before the tone";
    }
    ASSERT_EQ(run("paplay --device=" + std::string(c.sink) + " " + tone.string()), 0);
    EXPECT_TRUE(wait_until(
        [&] {
          std::lock_guard l(delivery->mutex);
          return delivery->peak > 0.3f;
        },
        3s));
  }
  std::filesystem::remove(tone);
}

TEST_F(PulseCaptureTest, DefaultSinkChangeIsSeenAndStopClosesTheStreams) {
  const std::string count_outputs = "pactl list short source-outputs | wc -l";
  const std::string outputs_before = output_of(count_outputs);
  auto sink = std::make_shared<RecordingSink>();
  CaptureController controller(library_, std::make_shared<FixedDetectorFactory>(0.0f));

  CommandResult started = controller.start(CaptureOptions{true, true}, sink);
  ASSERT_TRUE(started.ok()) << started.error();
  EXPECT_EQ(started.value()["devices"],
            nlohmann::json::array({"remote: Test_Speakers (48000Hz, 2ch)", "self: Test_Microphone (48000Hz, 1ch)"}));
  EXPECT_NE(output_of(count_outputs), outputs_before);
  EXPECT_FALSE(controller.device_changed());

  // Audio flows through to the workers: level readings arrive for both sources.
  EXPECT_TRUE(wait_until(
      [&] {
        const auto levels = sink->named("audio:level");
        return std::any_of(levels.begin(), levels.end(),
                           [](auto& e) { return e.payload.find("remote") != std::string::npos; }) &&
               std::any_of(levels.begin(), levels.end(),
                           [](auto& e) { return e.payload.find("self") != std::string::npos; });
      },
      5s));

  ASSERT_EQ(run("pactl set-default-sink speakers_alt"), 0);
  EXPECT_TRUE(wait_until([&] { return controller.device_changed(); }, 2s));

  ASSERT_TRUE(controller.stop().ok());
  EXPECT_FALSE(controller.is_capturing());
  EXPECT_EQ(output_of(count_outputs), outputs_before);
  EXPECT_TRUE(sink->named("audio:error").empty());
  // The alternative sink is captured at its own rate once capture is restarted.
  CommandResult restarted = controller.start(CaptureOptions{}, sink);
  ASSERT_TRUE(restarted.ok()) << restarted.error();
  EXPECT_EQ(restarted.value()["devices"], nlohmann::json::array({"remote: Test_Headphones (44100Hz, 2ch)"}));
  EXPECT_TRUE(controller.stop().ok());
}

TEST_F(PulseCaptureTest, RemovedDeviceReportsAStreamError) {
  const std::string module =
      output_of("pactl load-module module-null-sink sink_name=doomed sink_properties=device.description=Doomed_Sink");
  ASSERT_FALSE(module.empty());
  ASSERT_TRUE(set_default("sink", "doomed"));
  auto sink = std::make_shared<RecordingSink>();
  CaptureController controller(library_, std::make_shared<FixedDetectorFactory>(0.0f));
  CommandResult started = controller.start(CaptureOptions{}, sink);
  ASSERT_TRUE(started.ok()) << started.error();

  ASSERT_EQ(run("pactl unload-module " + module), 0);
  EXPECT_TRUE(wait_until([&] { return !sink->named("audio:error").empty(); }, 3s));
  const auto errors = sink->named("audio:error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].payload, ::testing::StartsWith(R"({"source":"remote","message":"音频流错误：)"));
  EXPECT_TRUE(controller.is_capturing());
  EXPECT_TRUE(controller.stop().ok());
}

TEST_F(PulseCaptureTest, PlayedSpeechBecomesASegmentEvent) {
  const auto speech = temp_file("speech.wav");
  ASSERT_EQ(run("espeak-ng -w " + speech.string() + " \"What is your greatest strength?\""), 0);
  auto sink = std::make_shared<RecordingSink>();
  CaptureController controller(library_, shared_silero_vad());
  ASSERT_TRUE(controller.start(CaptureOptions{}, sink).ok());
  // Wait for the stream to run before playing, as the page would be listening already.
  ASSERT_TRUE(wait_until([&] { return !sink->named("audio:level").empty(); }, 5s));

  ASSERT_EQ(run("paplay --device=speakers " + speech.string()), 0);
  EXPECT_TRUE(wait_until([&] { return !sink->named("audio:segment").empty(); }, 5s));
  ASSERT_TRUE(controller.stop().ok());

  const auto segments = sink->named("audio:segment");
  ASSERT_FALSE(segments.empty());
  const auto payload = nlohmann::json::parse(segments[0].payload);
  EXPECT_EQ(payload["source"], "remote");
  // The utterance is about 1.5 s: its WAV (16 kHz mono 16-bit, base64) holds at least 0.5 s.
  EXPECT_GT(payload["wavB64"].get<std::string>().size(), 4 * (44 + 16000) / 3);
  EXPECT_FALSE(sink->named("audio:speech_start").empty());
  EXPECT_FALSE(sink->named("audio:speech_pause").empty());
  std::filesystem::remove(speech);
}

}  // namespace
}  // namespace zorv::audio
