#pragma once
// Routes the page's calls of the program's own fourteen commands to their bodies: exact name
// match, arguments read in order under their exact keys, and each body run on its thread.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/app.h"
#include "shell/command_result.h"

namespace zorv {

// The bodies, with their arguments already read. Implemented over the real services by the
// program and by fakes in tests.
class CommandBodies {
 public:
  virtual ~CommandBodies() = default;
  virtual CommandResult get_secret(const std::string& name) = 0;
  virtual CommandResult set_secret(const std::string& name, const std::string& value) = 0;
  virtual CommandResult session_list() = 0;
  virtual CommandResult session_save(const std::string& id, const std::string& json) = 0;
  virtual CommandResult session_delete(const std::string& id) = 0;
  virtual CommandResult stop_capture() = 0;
  // `args` is the whole argument object: the body reads its optional "options" itself and
  // answers the argument error when they have the wrong shape.
  virtual CommandResult start_capture(const nlohmann::json& args) = 0;
  virtual CommandResult append_metrics(const std::string& date, const std::string& line) = 0;
  virtual CommandResult set_tray_language(const std::string& lang) = 0;
  virtual CommandResult get_capture_status() = 0;
  virtual CommandResult toggle_window_visibility(shell::AppWindow* window) = 0;
  // These three run off the main thread.
  virtual CommandResult capture_screen() = 0;
  virtual CommandResult extract_document_text(const std::string& name, const std::string& data_b64) = 0;
  virtual bool capture_device_changed() = 0;
};

// Where asynchronous commands run: `spawn` on a runtime worker, `run_blocking` (from a worker)
// on the blocking pool, answering "" or a description of an abnormal end.
struct TaskRunner {
  std::function<void(std::function<void()>)> spawn;
  std::function<std::string(std::function<void()>)> run_blocking;
};

// Handles one call; false when `name` is not an own command (the caller then answers
// "Command NAME not found").
bool invoke_dispatch(const std::string& name, const nlohmann::json& args, const shell::ReplyPtr& reply,
                     shell::AppWindow* window, CommandBodies& bodies, const TaskRunner& tasks);

}  // namespace zorv
