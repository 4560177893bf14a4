#pragma once
// What the audio and screen code need from the desktop shell, implemented over it.
#include "audio/audio_events.h"
#include "screen/main_window_control.h"
#include "shell/app.h"

namespace zorv {

// Audio events go to every window through the shell's event broadcast.
class ShellAudioEvents : public audio::AudioEventSink {
 public:
  explicit ShellAudioEvents(shell::EventHub& hub) : hub_(hub) {}
  Result<void> emit(std::string_view event_name, const std::string& payload_json) override;

 private:
  shell::EventHub& hub_;
};

// The main window as screen capture sees it; each call is carried to the GTK main thread.
class ShellMainWindow : public screen::MainWindowControl {
 public:
  explicit ShellMainWindow(shell::App& app) : app_(app) {}
  bool exists() override;
  Result<screen::Point> outer_position() override;
  Result<bool> is_visible() override;
  void hide() override;
  void show() override;

 private:
  shell::App& app_;
};

}  // namespace zorv
