#pragma once
// Capture control: opens a device stream and starts a worker per requested source, keeps the one
// record of what is open, and closes it all again.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/audio_events.h"
#include "audio/audio_source.h"
#include "audio/capture/audio_device.h"
#include "audio/capture/capture_options.h"
#include "audio/vad/voice_detector.h"
#include "audio/worker.h"
#include "shell/command_result.h"

namespace zorv::audio {

inline constexpr const char* kPoisonedLockMessage = "poisoned lock: another task failed inside";

// "remote: Speakers (48000Hz, 2ch)"
std::string capture_device_line(AudioSource source, const std::string& device_name, const DeviceConfig& config);

class CaptureController {
 public:
  CaptureController(std::shared_ptr<AudioDeviceLibrary> devices, std::shared_ptr<VoiceDetectorFactory> vad);
  CaptureController(const CaptureController&) = delete;
  CaptureController& operator=(const CaptureController&) = delete;
  // Whatever is still capturing is closed (streams first, then workers joined).
  ~CaptureController();

  // Success value: {"devices": [one line per opened source, remote first]}.
  CommandResult start(const CaptureOptions& options, std::shared_ptr<AudioEventSink> sink);
  // Closes every stream, then joins every worker, so all events of the run are out when it returns.
  CommandResult stop();
  bool is_capturing();
  // Whether the current default device of any captured source has a different name than at start.
  bool device_changed();

 private:
  struct CaptureState {
    std::vector<std::unique_ptr<AudioInputStream>> streams;
    std::vector<AudioWorker> workers;
    std::vector<std::pair<AudioSource, std::string>> sources;  // device name read at start
  };

  CommandResult start_locked(const CaptureOptions& options, const std::shared_ptr<AudioEventSink>& sink);
  Result<void> open_source(AudioSource source, const std::shared_ptr<AudioEventSink>& sink, CaptureState& opened,
                           std::vector<std::string>& device_lines);
  std::unique_ptr<AudioDevice> default_device(AudioSource source);
  static void close_streams(CaptureState& state);
  static void close_and_join(CaptureState& state);
  static void close_and_detach(CaptureState& state);

  std::shared_ptr<AudioDeviceLibrary> devices_;
  std::shared_ptr<VoiceDetectorFactory> vad_;

  std::mutex mutex_;
  bool poisoned_ = false;  // set when a holder of the mutex failed with an exception
  std::optional<CaptureState> state_;
};

}  // namespace zorv::audio
