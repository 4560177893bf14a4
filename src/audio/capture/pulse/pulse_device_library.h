#pragma once
// The audio device library on PulseAudio (also PipeWire's pulse server): "Remote" records the
// default sink's monitor, "Mine" the default source. One connection and one threaded main loop
// serve every query and stream of the process; the loop's thread runs the stream callbacks.
#include <memory>

#include "audio/capture/audio_device.h"

namespace zorv::audio {

class PulseDeviceLibrary final : public AudioDeviceLibrary {
 public:
  // Connects lazily, at the first query, and again after the server connection is lost.
  PulseDeviceLibrary();
  ~PulseDeviceLibrary() override;

  // The default source; its name is the source's description. A sink's monitor is no microphone:
  // when the default source is one, there is no default input device.
  std::unique_ptr<AudioDevice> default_input_device() override;
  // The default sink, captured through its monitor source; its name is the sink's description.
  std::unique_ptr<AudioDevice> default_output_device() override;

  struct Connection;

 private:
  std::shared_ptr<Connection> connection_;
};

}  // namespace zorv::audio
