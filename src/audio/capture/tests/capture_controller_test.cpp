/*
 * Drives the capture controller through fake devices and a recording sink, so that streams,
 * callbacks and events can be checked without sound hardware. The fixture's start helper passes
 * JSON through the real option reader, which means the tests cover reading and capture together.
 * Tests change the fake library's default devices between calls to provoke failures or device
 * changes, then use the stream probes to see what was started and closed.
 */
#include "audio/capture/capture_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fake_devices.h"

namespace zorv::audio {
namespace {

using ::testing::ElementsAre;
using testing::FakeDeviceLibrary;
using testing::FakeDeviceSetup;
using testing::FixedDetectorFactory;
using ::testing::IsEmpty;
using testing::RecordingSink;

// Members are built in declaration order, so library_ must stay above controller_, whose
// initialiser uses it. Destruction runs the other way: the controller closes its streams while the
// fixture still holds the library and the sink.
class CaptureControllerTest : public ::testing::Test {
 protected:
  CaptureControllerTest() : controller_(library_, std::make_shared<FixedDetectorFactory>(0.0f)) {}

  CommandResult start(const nlohmann::json& args) {
    auto options = read_capture_options(args);
    EXPECT_TRUE(options) << options.error();
    // EXPECT_TRUE does not end the test, so a fallback value is needed when the options could not
    // be read.
    return controller_.start(options.value_or(CaptureOptions{}), sink_);
  }

  std::shared_ptr<FakeDeviceLibrary> library_ = std::make_shared<FakeDeviceLibrary>();
  std::shared_ptr<RecordingSink> sink_ = std::make_shared<RecordingSink>();
  CaptureController controller_;
};

TEST_F(CaptureControllerTest, OptionsChooseSourcesAndLinesComeRemoteFirst) {
  struct Case {
    nlohmann::json args;
    std::vector<std::string> lines;
  };
  // The first two cases rest on the defaults: remote is on unless it is switched off, so asking
  // for self alone gives two lines. The third names self before remote and still expects the
  // remote line first.
  const std::vector<Case> cases = {
      {nlohmann::json::object(), {"remote: Speakers (48000Hz, 2ch)"}},
      {{{"options", {{"self", true}}}}, {"remote: Speakers (48000Hz, 2ch)", "self: Microphone (44100Hz, 1ch)"}},
      {{{"options", {{"self", true}, {"remote", true}}}},
       {"remote: Speakers (48000Hz, 2ch)", "self: Microphone (44100Hz, 1ch)"}},
      {{{"options", {{"remote", false}, {"self", true}}}}, {"self: Microphone (44100Hz, 1ch)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.dump());
    CommandResult result = start(c.args);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value(), (nlohmann::json{{"devices", c.lines}}));
    EXPECT_TRUE(controller_.is_capturing());
    // Each case must stop its capture, or the next start would be refused as already running.
    ASSERT_TRUE(controller_.stop().ok());
    EXPECT_FALSE(controller_.is_capturing());
  }
  for (const auto& probe : library_->streams()) {
    EXPECT_TRUE(probe->started);
    EXPECT_TRUE(probe->closed);
  }
}

// Turning remote off is enough to select nothing, because self is off by default. The empty stream
// list shows that no device was opened before the refusal.
TEST_F(CaptureControllerTest, NoSourceSelected) {
  for (const nlohmann::json& options :
       {nlohmann::json{{"remote", false}}, nlohmann::json{{"remote", false}, {"self", false}}}) {
    CommandResult result = start({{"options", options}});
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "没有选择任何声道");
    EXPECT_FALSE(controller_.is_capturing());
  }
  EXPECT_THAT(library_->streams(), IsEmpty());
}

// The last option set selects no source, yet the expected error is the one for a running capture,
// which fixes the order of the two checks in start_locked.
TEST_F(CaptureControllerTest, SecondStartIsRefusedWhateverItsOptions) {
  ASSERT_TRUE(start(nlohmann::json::object()).ok());
  for (const nlohmann::json& options :
       {nlohmann::json(nullptr), nlohmann::json{{"self", true}}, nlohmann::json{{"remote", false}, {"self", false}}}) {
    CommandResult again = start({{"options", options}});
    EXPECT_FALSE(again.ok());
    EXPECT_EQ(again.error(), "已经在采集中");
  }
  // The refused starts opened nothing: the one stream belongs to the first start.
  EXPECT_EQ(library_->streams().size(), 1u);
  ASSERT_TRUE(controller_.stop().ok());
  EXPECT_TRUE(start(nlohmann::json::object()).ok());
}

// Stop can be called without knowing whether capture runs; its success value is null in both
// cases.
TEST_F(CaptureControllerTest, StopWithNothingRunningSucceeds) {
  CommandResult result = controller_.stop();
  EXPECT_TRUE(result.ok());
  EXPECT_TRUE(result.value().is_null());
}

// Walks the failure exits of open_source in turn. Where the microphone is at fault, the output
// stream is already open and running, so these cases also check that it gets closed again.
TEST_F(CaptureControllerTest, FailuresGiveTheirMessagesAndLeaveNothingOpen) {
  struct Case {
    const char* what;
    std::optional<FakeDeviceSetup> output;
    std::optional<FakeDeviceSetup> input;
    std::string message;
  };
  const FakeDeviceSetup good{};
  FakeDeviceSetup u16 = good;
  // U16 has the same width as the accepted I16, but it is still refused by format.
  u16.config = DeviceConfig{2, 48000, SampleFormat::U16};
  FakeDeviceSetup f64 = good;
  f64.config = DeviceConfig{2, 48000, SampleFormat::F64};
  FakeDeviceSetup no_config = good;
  no_config.config = fail("device busy");
  FakeDeviceSetup unbuildable = good;
  unbuildable.build_error = "no such source";
  FakeDeviceSetup unstartable = good;
  // This stream is built and has a worker by the time it fails, so it covers the exit that
  // detaches the worker inside open_source.
  unstartable.start_error = "cork failed";

  const std::vector<Case> cases = {
      {"no output device", std::nullopt, good, "找不到音频输出设备"},
      {"no microphone", good, std::nullopt, "找不到麦克风"},
      {"output config unreadable", no_config, good, "无法读取输出设备配置：device busy"},
      {"mic config unreadable", good, no_config, "无法读取麦克风配置：device busy"},
      {"unsigned 16-bit", u16, good, "不支持的采样格式：U16"},
      {"64-bit float mic", good, f64, "不支持的采样格式：F64"},
      {"stream cannot be built", unbuildable, good, "无法打开音频流：no such source"},
      {"stream cannot be started", good, unstartable, "无法开始采集：cork failed"},
      {"remote failure wins", std::nullopt, std::nullopt, "找不到音频输出设备"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    library_->set_output(c.output);
    library_->set_input(c.input);
    // Both sources are requested in every case, so the device at fault alone decides which message
    // comes back. With neither device present, the output error is expected because remote is
    // opened first.
    CommandResult result = start({{"options", {{"remote", true}, {"self", true}}}});
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.message);
    EXPECT_FALSE(controller_.is_capturing());
    for (const auto& probe : library_->streams()) EXPECT_TRUE(probe->closed) << probe->device_name;
  }
}

// Checks the rollback in detail: the remote stream must have been started and then closed, not
// merely never opened.
TEST_F(CaptureControllerTest, MissingMicrophoneClosesTheOutputStreamOpenedBefore) {
  library_->set_input(std::nullopt);
  CommandResult result = start({{"options", {{"self", true}}}});
  EXPECT_EQ(result.error(), "找不到麦克风");
  auto streams = library_->streams();
  ASSERT_EQ(streams.size(), 1u);
  EXPECT_TRUE(streams[0]->started);
  EXPECT_TRUE(streams[0]->closed);
  EXPECT_FALSE(controller_.is_capturing());
  // Nothing was left behind that would refuse the next start.
  library_->set_input(FakeDeviceSetup{});
  EXPECT_TRUE(start({{"options", {{"self", true}}}}).ok());
}

// The stored name is the placeholder "Unknown". An unreadable name is skipped and a device really
// called "Unknown" compares equal, so only "Speakers" counts as a change.
TEST_F(CaptureControllerTest, UnreadableNameIsUnknownAndCountsAsChangedOnceReadable) {
  FakeDeviceSetup nameless{};
  nameless.name = std::nullopt;
  library_->set_output(nameless);
  CommandResult result = start(nlohmann::json::object());
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.value()["devices"], nlohmann::json::array({"remote: Unknown (48000Hz, 2ch)"}));

  EXPECT_FALSE(controller_.device_changed());  // still unreadable
  FakeDeviceSetup literally_unknown{};
  literally_unknown.name = "Unknown";
  library_->set_output(literally_unknown);
  EXPECT_FALSE(controller_.device_changed());
  library_->set_output(FakeDeviceSetup{});  // "Speakers"
  EXPECT_TRUE(controller_.device_changed());
}

TEST_F(CaptureControllerTest, DeviceChangedComparesCurrentDefaultNames) {
  EXPECT_FALSE(controller_.device_changed());  // not capturing
  ASSERT_TRUE(start({{"options", {{"self", true}}}}).ok());
  EXPECT_FALSE(controller_.device_changed());  // same devices

  // A default that has gone away gives no name to compare, so the poll stays false although the
  // remote source is being captured.
  library_->set_output(std::nullopt);
  EXPECT_FALSE(controller_.device_changed());  // default output disappeared
  FakeDeviceSetup speakers_again{};
  library_->set_output(speakers_again);

  FakeDeviceSetup headset{};
  headset.name = "Headset Microphone";
  // The output is back under its old name, so the true result can come only from the microphone,
  // the second source compared.
  library_->set_input(headset);
  EXPECT_TRUE(controller_.device_changed());

  ASSERT_TRUE(controller_.stop().ok());
  // The new microphone is still the default, but stop removed the stored names, so there is
  // nothing left to compare.
  EXPECT_FALSE(controller_.device_changed());
}

// An error from a running stream goes to the sink with its source and the prefixed message. It
// does not touch the capture record, so the controller still reports that it is capturing.
TEST_F(CaptureControllerTest, StreamErrorIsSentAsAnEventAndCaptureGoesOn) {
  ASSERT_TRUE(start(nlohmann::json::object()).ok());
  library_->streams().at(0)->on_error("device unplugged");
  EXPECT_THAT(sink_->named("audio:error"),
              ElementsAre(::testing::Field(&testing::RecordedEvent::payload,
                                           R"({"source":"remote","message":"音频流错误：device unplugged"})")));
  EXPECT_TRUE(controller_.is_capturing());
}

TEST_F(CaptureControllerTest, StopReturnsAfterTheLastEventsOfTheRun) {
  // Every frame is speech, so the utterance is still open when capture stops: its segment and
  // pause exist only if stop waited for the worker's final flush.
  CaptureController speaking(library_, std::make_shared<FixedDetectorFactory>(1.0f));
  FakeDeviceSetup mono16k{};
  // One channel at 16000 Hz makes the sizes easy to follow: 160 samples are 10 ms, and the 100
  // buffers sent below add up to one second.
  mono16k.config = DeviceConfig{1, 16000, SampleFormat::F32};
  library_->set_output(mono16k);
  ASSERT_TRUE(speaking.start(CaptureOptions{}, sink_).ok());

  const std::vector<float> ten_ms(160, 0.25f);
  auto probe = library_->streams().at(0);
  for (int i = 0; i < 100; ++i) {
    // Calls the stream's data callback directly, as a device would, so the samples pass through
    // the real batch conversion and channel to the worker.
    probe->on_data(std::as_bytes(std::span(ten_ms)));
  }
  ASSERT_TRUE(speaking.stop().ok());
  EXPECT_TRUE(probe->closed);
  // Read straight after stop with no waiting: joining the worker is what guarantees that both
  // events are already in the sink.
  EXPECT_EQ(sink_->named("audio:segment").size(), 1u);
  EXPECT_EQ(sink_->named("audio:speech_pause").size(), 1u);
}

// The exception comes from the device library while start holds the mutex. The library works again
// before the second start, so the refusal that follows is due to the lasting flag and not to a new
// failure.
TEST_F(CaptureControllerTest, FailureInsideTheLockPoisonsTheCaptureRecord) {
  library_->fail_with_exception(true);
  EXPECT_FALSE(start(nlohmann::json::object()).ok());
  library_->fail_with_exception(false);

  CommandResult again = start(nlohmann::json::object());
  EXPECT_EQ(again.error(), "poisoned lock: another task failed inside");
  EXPECT_EQ(controller_.stop().error(), "poisoned lock: another task failed inside");
  // The two status queries have no error to return, so a poisoned controller answers false to
  // both.
  EXPECT_FALSE(controller_.is_capturing());
  EXPECT_FALSE(controller_.device_changed());
}

}  // namespace
}  // namespace zorv::audio
