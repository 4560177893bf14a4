#include "audio/capture/capture_commands.h"

#include "audio/capture/capture_controller.h"
#include "audio/capture/pulse/pulse_device_library.h"
#include "audio/vad/silero_vad.h"

namespace zorv::audio {

namespace {

// Lives for the process and is never destroyed: a capture left running at exit is not torn down
// behind the main loop's back during static destruction.
CaptureController& controller() {
  static CaptureController* instance =
      new CaptureController(std::make_shared<PulseDeviceLibrary>(), shared_silero_vad());
  return *instance;
}

}  // namespace

zorv::CommandResult start_capture(const CaptureOptions& options, std::shared_ptr<AudioEventSink> sink) {
  return controller().start(options, std::move(sink));
}

zorv::CommandResult stop_capture() { return controller().stop(); }

bool get_capture_status() { return controller().is_capturing(); }

bool capture_device_changed() { return controller().device_changed(); }

}  // namespace zorv::audio
