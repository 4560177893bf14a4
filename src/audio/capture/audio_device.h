#pragma once
// What capture control needs of the platform's audio device library, and nothing more. The
// PulseAudio adapter (pulse/) implements it for the program; tests implement it with fakes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "shell/result.h"

namespace zorv::audio {

// Sample formats a device may report. Only I16 and F32 are captured; the others are named in the
// refusal message.
enum class SampleFormat { I8, I16, I32, I64, U8, U16, U32, U64, F32, F64 };

// Short name used in messages: "I16", "F32", "U8", ...
std::string_view sample_format_short_name(SampleFormat format);

struct DeviceConfig {
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
  SampleFormat format = SampleFormat::F32;
};

// One delivered buffer, in the stream's sample format and the device's channel layout.
using StreamDataCallback = std::function<void(std::span<const std::byte> buffer)>;
// One stream error, with the library's description.
using StreamErrorCallback = std::function<void(const std::string& description)>;

// A built input stream. Destroying it closes it: when the destructor returns, no callback runs any
// more and both callbacks have been destroyed (so whatever they own is released).
class AudioInputStream {
 public:
  virtual ~AudioInputStream() = default;
  // Starts delivery; fails with the library's description.
  virtual Result<void> start() = 0;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // The device's human-readable name.
  virtual Result<std::string> name() = 0;
  // The device's default configuration: its input configuration for a microphone, its output
  // configuration for an output device.
  virtual Result<DeviceConfig> default_config() = 0;
  // An input stream with the configuration's channels, rate and format; on an output device it
  // captures what the device plays (loopback). The stream owns both callbacks.
  virtual Result<std::unique_ptr<AudioInputStream>> build_input_stream(const DeviceConfig& config,
                                                                       StreamDataCallback on_data,
                                                                       StreamErrorCallback on_error) = 0;
};

class AudioDeviceLibrary {
 public:
  virtual ~AudioDeviceLibrary() = default;
  // Null when there is no such device. Safe to call from several threads at once.
  virtual std::unique_ptr<AudioDevice> default_input_device() = 0;
  virtual std::unique_ptr<AudioDevice> default_output_device() = 0;
};

}  // namespace zorv::audio
