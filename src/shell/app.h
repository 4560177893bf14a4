#pragma once
// The desktop application: one window with a web view showing the embedded page, the bridge
// between page and native code, the event broadcast, the plugins and the tray.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/app_config.h"
#include "shell/command_result.h"
#include "shell/event_hub.h"
#include "shell/result.h"
#include "shell/runtime.h"
#include "shell/tray.h"

namespace zorv::shell {

// Answers one page call exactly once, from any thread (the answer is carried to the main thread).
class Reply {
 public:
  virtual ~Reply() = default;
  virtual void send(const CommandResult& result) = 0;
};
using ReplyPtr = std::shared_ptr<Reply>;

struct WindowFrame {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A window as the commands see it. All methods run on the main thread.
class AppWindow {
 public:
  virtual ~AppWindow() = default;
  virtual std::string label() const = 0;
  // Each fails with the window system's description.
  virtual Result<bool> is_visible() = 0;
  virtual Result<void> hide() = 0;
  virtual Result<void> show() = 0;
  virtual Result<void> focus() = 0;
  virtual Result<void> unminimize() = 0;
  // The X11 window id of the top-level window (0 when not realised).
  virtual unsigned long native_id() const = 0;
  // Outer frame position and size in screen pixels; fails before the window is realised.
  virtual Result<WindowFrame> frame() const = 0;
};

// One call of an own command, as the dispatcher receives it.
struct Call {
  std::string name;
  nlohmann::json args;
  ReplyPtr reply;
  AppWindow* window = nullptr;  // the calling window
};

class App;
// Returns false when the name is not one of the program's own commands.
using CommandHandler = std::function<bool(App& app, Call& call)>;

struct AppOptions {
  bool automation = false;  // let WebKitWebDriver drive the window (--automation)
};

class App {
 public:
  App(AppConfig config, AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Enables a plugin by its identifier ("store", "opener", ...), after those registered before it;
  // calls to plugins never registered answer "not found". run() adds the framework's built-in
  // plugins after the program's.
  void register_plugin(const std::string& identifier);
  void set_command_handler(CommandHandler handler);
  // The setup hook, run once when the event loop is ready; an error is fatal.
  void set_setup_hook(std::function<Result<void>(App&)> hook);
  // Runs on the main thread when the page's web process died without the program asking (a
  // crash), before the page is loaded again: it ends native work the lost page had started.
  void set_page_lost_hook(std::function<void()> hook);

  // Creates the window and the web view and runs the event loop until the program quits.
  // Answers the exit code, or the setup hook's failure.
  Result<int> run();
  // Ends the event loop with `code` (any thread). Unsaved store changes and the window state are written first.
  void quit(int code);

  const AppConfig& config() const;
  EventHub& events();
  Runtime& runtime();
  TrayController& tray();
  AppWindow* main_window();  // nullptr before run() created it
  // Runs `task` on the main thread; the _sync form waits for it (never call that from the main thread).
  void run_on_main(std::function<void()> task);
  void run_on_main_sync(const std::function<void()>& task);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Keeps the command line so a restart can start the same program again.
void remember_command_line(int argc, char** argv);

}  // namespace zorv::shell
