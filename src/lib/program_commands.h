#pragma once
// The command bodies of the running program, over the real services.
#include <memory>

#include "audio/audio_events.h"
#include "lib/dispatcher.h"
#include "shell/app.h"

namespace zorv {

class ProgramCommands : public CommandBodies {
 public:
  explicit ProgramCommands(shell::App& app);

  CommandResult get_secret(const std::string& name) override;
  CommandResult set_secret(const std::string& name, const std::string& value) override;
  CommandResult session_list() override;
  CommandResult session_save(const std::string& id, const std::string& json) override;
  CommandResult session_delete(const std::string& id) override;
  CommandResult stop_capture() override;
  CommandResult start_capture(const nlohmann::json& args) override;
  CommandResult append_metrics(const std::string& date, const std::string& line) override;
  CommandResult set_tray_language(const std::string& lang) override;
  CommandResult get_capture_status() override;
  CommandResult toggle_window_visibility(shell::AppWindow* window) override;
  CommandResult capture_screen() override;
  CommandResult extract_document_text(const std::string& name, const std::string& data_b64) override;
  bool capture_device_changed() override;

 private:
  shell::App& app_;
  std::shared_ptr<audio::AudioEventSink> audio_events_;
};

}  // namespace zorv
