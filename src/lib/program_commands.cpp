#include "lib/program_commands.h"

#include "documents/document_commands.h"
#include "lib/window_toggle.h"
#include "lib/shell_bridges.h"
#include "records/record_commands.h"
#include "screen/screen_commands.h"

namespace zorv {
namespace {

// Commands whose bodies are not part of this build yet answer this instead of doing nothing.
CommandResult not_built(const char* command) {
  return CommandResult::failure(std::string(command) + " is not available in this build yet");
}

}  // namespace

CommandResult ProgramCommands::get_secret(const std::string& name) { return records::get_secret(name); }
CommandResult ProgramCommands::set_secret(const std::string& name, const std::string& value) {
  return records::set_secret(name, value);
}
CommandResult ProgramCommands::session_list() { return records::session_list(); }
CommandResult ProgramCommands::session_save(const std::string& id, const std::string& json) {
  return records::session_save(id, json);
}
CommandResult ProgramCommands::session_delete(const std::string& id) { return records::session_delete(id); }
CommandResult ProgramCommands::stop_capture() { return not_built("stop_capture"); }
CommandResult ProgramCommands::start_capture(const nlohmann::json&) { return not_built("start_capture"); }
CommandResult ProgramCommands::append_metrics(const std::string& date, const std::string& line) {
  return records::append_metrics(date, line);
}
CommandResult ProgramCommands::get_capture_status() { return not_built("get_capture_status"); }
CommandResult ProgramCommands::capture_screen() {
  ShellMainWindow window(app_);
  return screen::capture_screen(window);
}
CommandResult ProgramCommands::extract_document_text(const std::string& name, const std::string& data_b64) {
  return documents::extract_document_text(name, data_b64);
}
bool ProgramCommands::capture_device_changed() { return false; }

CommandResult ProgramCommands::set_tray_language(const std::string& lang) {
  if (auto error = app_.tray().set_language(lang)) return CommandResult::failure(*error);
  return CommandResult::success();
}

CommandResult ProgramCommands::toggle_window_visibility(shell::AppWindow* window) {
  if (!window) return CommandResult::failure("the calling window is gone");
  return toggle_visibility(*window);
}

}  // namespace zorv
