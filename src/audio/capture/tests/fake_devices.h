#pragma once
// Fakes for capture control: a device library whose two default devices a test sets up, streams
// that record what happened to them, a detector with a fixed answer and a sink that keeps events.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "audio/audio_events.h"
#include "audio/capture/audio_device.h"
#include "audio/vad/voice_detector.h"

namespace zorv::audio::testing {

struct FakeDeviceSetup {
  std::optional<std::string> name = "Speakers";
  Result<DeviceConfig> config = DeviceConfig{2, 48000, SampleFormat::F32};
  std::optional<std::string> build_error;  // build_input_stream fails with it
  std::optional<std::string> start_error;  // start fails with it
};

// What became of one built stream; the test keeps it after the stream is gone.
struct StreamProbe {
  std::string device_name;
  DeviceConfig config;
  std::atomic<bool> started = false;
  std::atomic<bool> closed = false;
  StreamDataCallback on_data;  // valid until closed
  StreamErrorCallback on_error;
};

class FakeStream final : public AudioInputStream {
 public:
  FakeStream(std::shared_ptr<StreamProbe> probe, std::optional<std::string> start_error)
      : probe_(std::move(probe)), start_error_(std::move(start_error)) {}
  ~FakeStream() override {
    // Like a real stream: the callbacks, and the channel end they own, go with it.
    probe_->on_data = nullptr;
    probe_->on_error = nullptr;
    probe_->closed = true;
  }
  Result<void> start() override {
    if (start_error_) return fail(*start_error_);
    probe_->started = true;
    return {};
  }

 private:
  std::shared_ptr<StreamProbe> probe_;
  std::optional<std::string> start_error_;
};

class FakeDeviceLibrary final : public AudioDeviceLibrary {
 public:
  std::unique_ptr<AudioDevice> default_input_device() override { return make(input_); }
  std::unique_ptr<AudioDevice> default_output_device() override { return make(output_); }

  void set_output(std::optional<FakeDeviceSetup> setup) { set(output_, std::move(setup)); }
  void set_input(std::optional<FakeDeviceSetup> setup) { set(input_, std::move(setup)); }
  void fail_with_exception(bool fail) { throw_ = fail; }

  std::vector<std::shared_ptr<StreamProbe>> streams() {
    std::lock_guard lock(mutex_);
    return streams_;
  }

 private:
  class Device final : public AudioDevice {
   public:
    Device(FakeDeviceLibrary& library, FakeDeviceSetup setup) : library_(library), setup_(std::move(setup)) {}
    Result<std::string> name() override {
      if (!setup_.name) return fail("the name cannot be read");
      return *setup_.name;
    }
    Result<DeviceConfig> default_config() override { return setup_.config; }
    Result<std::unique_ptr<AudioInputStream>> build_input_stream(const DeviceConfig& config, StreamDataCallback on_data,
                                                                 StreamErrorCallback on_error) override {
      if (setup_.build_error) return fail(*setup_.build_error);
      auto probe = std::make_shared<StreamProbe>();
      probe->device_name = setup_.name.value_or("?");
      probe->config = config;
      probe->on_data = std::move(on_data);
      probe->on_error = std::move(on_error);
      {
        std::lock_guard lock(library_.mutex_);
        library_.streams_.push_back(probe);
      }
      return std::unique_ptr<AudioInputStream>(std::make_unique<FakeStream>(probe, setup_.start_error));
    }

   private:
    FakeDeviceLibrary& library_;
    FakeDeviceSetup setup_;
  };

  std::unique_ptr<AudioDevice> make(const std::optional<FakeDeviceSetup>& slot) {
    if (throw_) throw std::runtime_error("device library crashed");
    std::lock_guard lock(mutex_);
    if (!slot) return nullptr;
    return std::make_unique<Device>(*this, *slot);
  }
  void set(std::optional<FakeDeviceSetup>& slot, std::optional<FakeDeviceSetup> setup) {
    std::lock_guard lock(mutex_);
    slot = std::move(setup);
  }

  std::mutex mutex_;
  std::optional<FakeDeviceSetup> output_ = FakeDeviceSetup{};
  std::optional<FakeDeviceSetup> input_ =
      FakeDeviceSetup{"Microphone", DeviceConfig{1, 44100, SampleFormat::I16}, std::nullopt, std::nullopt};
  std::vector<std::shared_ptr<StreamProbe>> streams_;
  std::atomic<bool> throw_ = false;
};

class FixedDetector final : public VoiceActivityDetector {
 public:
  explicit FixedDetector(float probability) : probability_(probability) {}
  float speech_probability(std::span<const float>) override { return probability_; }

 private:
  float probability_;
};

class FixedDetectorFactory final : public VoiceDetectorFactory {
 public:
  explicit FixedDetectorFactory(float probability) : probability_(probability) {}
  Result<std::unique_ptr<VoiceActivityDetector>> create_detector(AudioSource, std::uint32_t, std::size_t) override {
    return std::unique_ptr<VoiceActivityDetector>(std::make_unique<FixedDetector>(probability_));
  }

 private:
  float probability_;
};

struct RecordedEvent {
  std::string name;
  std::string payload;
};

class RecordingSink final : public AudioEventSink {
 public:
  Result<void> emit(std::string_view event_name, const std::string& payload_json) override {
    std::lock_guard lock(mutex_);
    events_.push_back({std::string(event_name), payload_json});
    return {};
  }
  std::vector<RecordedEvent> events() {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<RecordedEvent> named(std::string_view name) {
    std::vector<RecordedEvent> found;
    for (auto& event : events()) {
      if (event.name == name) found.push_back(event);
    }
    return found;
  }

 private:
  std::mutex mutex_;
  std::vector<RecordedEvent> events_;
};

}  // namespace zorv::audio::testing
