#pragma once
// The tray icon: its menu follows the page's language, a left click (on release) or the
// "show" item brings the main window back, "quit" ends the program. Whether the desktop really
// shows the icon is known, so the page never hides the window where nothing can bring it back.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/result.h"
#include "shell/tray_menu.h"

namespace zorv::shell {

enum class TrayButton { Left, Right, Middle };
enum class TrayButtonState { Pressed, Released };
struct TrayEvent {
  enum class Kind { Click, DoubleClick, Enter, Move, Leave } kind = Kind::Click;
  TrayButton button = TrayButton::Left;
  TrayButtonState state = TrayButtonState::Released;
};

// What the desktop's tray offers; one object per icon.
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  // Replaces the whole menu.
  virtual Result<void> set_menu(const std::vector<TrayMenuItem>& items) = 0;
  // True while a tray host on the desktop shows the icon.
  virtual bool is_shown() const = 0;
};

class TrayIconFactory {
 public:
  virtual ~TrayIconFactory() = default;
  // Creates the icon with its tooltip, icon image file and first menu; menu choices and tray
  // events go to the handlers.
  virtual Result<std::unique_ptr<TrayIcon>> create(const std::string& id, const std::string& tooltip,
                                                   const std::string& icon_path, const std::vector<TrayMenuItem>& menu,
                                                   std::function<void(const std::string& item_id)> on_menu,
                                                   std::function<void(const TrayEvent&)> on_event) = 0;
};

struct TrayActions {
  std::function<void()> show_main_window;
  std::function<void(int exit_code)> quit;
};

// The tray's behaviour, independent of the desktop library.
class TrayController {
 public:
  explicit TrayController(TrayActions actions) : actions_(std::move(actions)) {}

  // Creates the icon with the Chinese menu (a failure is fatal at start-up).
  Result<void> setup(TrayIconFactory& factory, const std::string& icon_path);
  // Rebuilds the menu in `lang`; succeeds without change while there is no icon.
  Result<void> set_language(const std::string& lang);

  void on_menu(const std::string& item_id);
  void on_event(const TrayEvent& event);
  bool has_icon() const { return icon_ != nullptr; }
  bool is_shown() const { return icon_ && icon_->is_shown(); }
  // The interface language the page last asked for ("" until it asks); the shell's own dialogs
  // speak it too.
  const std::string& language() const { return language_; }

 private:
  TrayActions actions_;
  std::unique_ptr<TrayIcon> icon_;
  std::string language_;
};

// The tray of this desktop: a StatusNotifierItem of our own while a StatusNotifier host runs,
// otherwise an embedded (XEmbed) status icon; it follows hosts that come and go.
std::unique_ptr<TrayIconFactory> make_desktop_tray_factory();

}  // namespace zorv::shell
