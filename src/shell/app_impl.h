#pragma once
// Private state of App, shared by the files that implement it.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shell/app.h"
#include "shell/asset_prefetch.h"
#include "shell/global_shortcuts.h"
#include "shell/store_registry.h"
#include "shell/window_state.h"

namespace zorv::shell {

inline constexpr const char* kScheme = "zorv";
inline constexpr const char* kPageOrigin = "zorv://localhost";
// The framework's built-in plugins, in the order run() adds them after the program's own.
inline constexpr std::array kBuiltInPlugins{"path",      "event", "window", "webview", "app",
                                            "resources", "image", "menu",   "tray"};

class MainWindow;

struct App::Impl {
  Impl(App& owner, AppConfig cfg, AppOptions opts);

  App& app;
  AppConfig config;
  AssetPrefetch prefetched{config.assets};  // after config, whose assets it unpacks
  AppOptions options;
  std::string csp;
  std::thread::id main_thread;
  EventHub events;
  Runtime runtime{4, 8};
  std::unique_ptr<StoreRegistry> stores;
  std::unique_ptr<GlobalShortcuts> global_shortcuts;  // made at the page's first hotkey call
  TrayController tray;
  // Enabled plugins in the order of registration: the program's (register_plugin), then the
  // framework's built-in ones, added by run().
  std::vector<std::string> plugins;
  CommandHandler command_handler;
  std::function<Result<void>(App&)> setup_hook;
  std::function<void()> page_lost_hook;
  Result<void> setup_result;

  WebKitWebContext* context = nullptr;
  WebKitWebView* view = nullptr;
  std::unique_ptr<MainWindow> window;
  int exit_code = 0;
  bool quitting = false;

  bool on_main_thread() const { return std::this_thread::get_id() == main_thread; }
  bool has_plugin(const std::string& identifier) const;
  void build_web_view();
  void build_window();
  void deliver_batch(const std::string& batch_json);
  void handle_message(const std::string& text, ReplyPtr reply);
  void handle_plugin(const std::string& name, const nlohmann::json& args, const ReplyPtr& reply);
  void save_state_and_stores();
  std::string bridge_script() const;
  std::string start_url() const;  // the embedded page the window opens with
};

// The GTK top-level window holding the web view.
class MainWindow : public AppWindow {
 public:
  MainWindow(App::Impl& impl, GtkWidget* window, WebKitWebView* view);
  std::string label() const override { return "main"; }
  Result<bool> is_visible() override;
  Result<void> hide() override;
  Result<void> show() override;
  Result<void> focus() override;
  Result<void> unminimize() override;
  unsigned long native_id() const override;
  Result<WindowFrame> frame() const override;

  GtkWindow* gtk() const { return GTK_WINDOW(window_); }
  WindowGeometry geometry() const;
  void remember_press(GdkEventButton* event);
  Result<void> start_dragging();
  void set_ignore_cursor_events(bool ignore);
  bool maximized = false;
  bool minimized = false;
  bool fullscreen = false;

 private:
  App::Impl& impl_;
  GtkWidget* window_;
  WebKitWebView* view_;
  GdkEvent* last_press_ = nullptr;
  std::optional<std::pair<int, int>> hidden_at_;  // where the window was when hidden
};

}  // namespace zorv::shell
