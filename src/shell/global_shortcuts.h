#pragma once
// System-wide hotkeys the page registers itself: the page's accelerator strings ("Ctrl+Shift+B"),
// which channel each press goes to, and whether a hotkey is held. The keyboard itself is behind
// KeyGrabber, so everything here runs without a display.
#include <compare>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/command_result.h"
#include "shell/result.h"

namespace zorv::shell {

// Modifier bits; the values are X11's masks, so the X adapter passes them through unchanged.
inline constexpr unsigned kShift = 1u << 0;
inline constexpr unsigned kControl = 1u << 2;
inline constexpr unsigned kAlt = 1u << 3;    // Mod1
inline constexpr unsigned kSuper = 1u << 6;  // Mod4
inline constexpr unsigned kAllModifiers = kShift | kControl | kAlt | kSuper;

// One hotkey: an X keysym (letters in lower case) and the modifiers held with it.
struct Accelerator {
  unsigned long keysym = 0;
  unsigned modifiers = 0;
  auto operator<=>(const Accelerator&) const = default;
};

// Parses "Ctrl+Shift+Comma"-style text: modifiers first, then one key, tokens separated by "+",
// case-insensitive, spaces around tokens ignored.
Result<Accelerator> parse_accelerator(std::string_view text);

// The id of a page channel as it travels inside arguments: "__CHANNEL__:<id>".
std::optional<long> parse_channel_id(const nlohmann::json& value);

struct KeyEvent {
  unsigned long keysym = 0;
  unsigned modifiers = 0;  // only meaningful for a press
  bool pressed = true;
};

// The system's keyboard: takes hotkeys for this program alone and reports their key events.
class KeyGrabber {
 public:
  using KeyHandler = std::function<void(const KeyEvent&)>;
  virtual ~KeyGrabber() = default;
  virtual void set_key_handler(KeyHandler handler) = 0;
  // Fails with why the hotkey cannot be had (another program holds it, no such key).
  virtual Result<void> grab(const Accelerator& accelerator) = 0;
  virtual void release(const Accelerator& accelerator) = 0;
};

class GlobalShortcuts {
 public:
  using ChannelSender = std::function<void(long channel, const nlohmann::json& message)>;

  GlobalShortcuts(std::unique_ptr<KeyGrabber> keys, ChannelSender send);
  ~GlobalShortcuts();

  // The plugin's commands "register", "unregister" and "is_registered" with the page's arguments;
  // nullopt for any other command. `name` is the full command name, for argument errors.
  std::optional<CommandResult> handle(const std::string& command, const std::string& name, const nlohmann::json& args);

  // All or nothing: when one of them cannot be had, none of them stays registered.
  Result<void> register_shortcuts(const std::vector<std::string>& shortcuts, long channel);
  // Shortcuts that are not registered are skipped.
  Result<void> unregister_shortcuts(const std::vector<std::string>& shortcuts);
  Result<bool> is_registered(const std::string& shortcut) const;

  // A key event from the grabber. A press is reported once however long the key is held; its
  // release is reported whatever modifiers are still down by then.
  void on_key(const KeyEvent& event);

 private:
  struct Registration {
    std::string text;  // as the page wrote it; it goes back in every message
    long channel = 0;
    bool held = false;
  };

  std::unique_ptr<KeyGrabber> keys_;
  ChannelSender send_;
  std::map<Accelerator, Registration> registered_;
};

}  // namespace zorv::shell
