/*
 * Connects the command bodies to the real services: records, audio capture, screen, documents and
 * the shell's tray and windows. Most methods only forward their arguments and result. The others
 * adapt something on the way, such as parsing options, wrapping a plain value or checking a
 * pointer.
 */
#include "lib/program_commands.h"

#include "audio/capture/capture_commands.h"
#include "documents/document_commands.h"
#include "lib/shell_bridges.h"
#include "lib/window_toggle.h"
#include "records/record_commands.h"
#include "screen/screen_commands.h"

namespace zorv {

// Keeps a reference to `app`, which must therefore outlive this object. The audio event sink is
// made once and shared, so every capture started here reports through the same one.
ProgramCommands::ProgramCommands(shell::App& app)
    : app_(app), audio_events_(std::make_shared<ShellAudioEvents>(app.events())) {}

CommandResult ProgramCommands::get_secret(const std::string& name) { return records::get_secret(name); }
CommandResult ProgramCommands::set_secret(const std::string& name, const std::string& value) {
  return records::set_secret(name, value);
}
CommandResult ProgramCommands::session_list() { return records::session_list(); }
CommandResult ProgramCommands::session_save(const std::string& id, const std::string& json) {
  return records::session_save(id, json);
}
CommandResult ProgramCommands::session_delete(const std::string& id) { return records::session_delete(id); }
CommandResult ProgramCommands::stop_capture() { return audio::stop_capture(); }
CommandResult ProgramCommands::start_capture(const nlohmann::json& args) {
  // Options are read before anything starts, so a wrong shape answers the argument error and
  // leaves the capture untouched.
  auto options = audio::read_capture_options(args);
  if (!options) return fail(options.error());
  return audio::start_capture(options.value(), audio_events_);
}
CommandResult ProgramCommands::append_metrics(const std::string& date, const std::string& line) {
  return records::append_metrics(date, line);
}
CommandResult ProgramCommands::get_capture_status() { return CommandResult(audio::get_capture_status()); }
CommandResult ProgramCommands::capture_screen() {
  // Made anew for each call and alive until the capture returns, since screen::capture_screen
  // works through it.
  ShellMainWindow window(app_);
  return screen::capture_screen(window);
}
CommandResult ProgramCommands::extract_document_text(const std::string& name, const std::string& data_b64) {
  return documents::extract_document_text(name, data_b64);
}
bool ProgramCommands::capture_device_changed() { return audio::capture_device_changed(); }

CommandResult ProgramCommands::set_tray_language(const std::string& lang) {
  // The tray's error text becomes the command's error; success carries no data and answers null.
  if (auto changed = app_.tray().set_language(lang); !changed) return fail(changed.error());
  return CommandResult(nullptr);
}

CommandResult ProgramCommands::toggle_window_visibility(shell::AppWindow* window) {
  // The pointer can be null when the call's window no longer exists, so it is checked before
  // toggle_visibility gets a reference.
  if (!window) return fail("the calling window is gone");
  return toggle_visibility(*window);
}

}  // namespace zorv
