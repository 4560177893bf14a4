#include "shell/global_shortcuts.h"

#include <X11/keysym.h>

#include <cctype>
#include <charconv>
#include <set>
#include <unordered_map>

#include "shell/json_args.h"

namespace zorv::shell {
namespace {

using nlohmann::json;

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::optional<unsigned> modifier_of(const std::string& token) {
  static const std::unordered_map<std::string, unsigned> table = {
      {"SHIFT", kShift},
      {"CTRL", kControl},
      {"CONTROL", kControl},
      {"CMDORCTRL", kControl},
      {"CMDORCONTROL", kControl},
      {"COMMANDORCTRL", kControl},
      {"COMMANDORCONTROL", kControl},
      {"ALT", kAlt},
      {"OPTION", kAlt},
      {"SUPER", kSuper},
      {"META", kSuper},
      {"CMD", kSuper},
      {"COMMAND", kSuper},
  };
  auto it = table.find(token);
  return it == table.end() ? std::nullopt : std::optional<unsigned>(it->second);
}

std::optional<unsigned long> keysym_of(const std::string& token) {
  static const std::unordered_map<std::string, unsigned long> table = {
      {"SPACE", XK_space},
      {"ENTER", XK_Return},
      {"RETURN", XK_Return},
      {"TAB", XK_Tab},
      {"BACKSPACE", XK_BackSpace},
      {"ESCAPE", XK_Escape},
      {"ESC", XK_Escape},
      {"DELETE", XK_Delete},
      {"DEL", XK_Delete},
      {"INSERT", XK_Insert},
      {"HOME", XK_Home},
      {"END", XK_End},
      {"PAGEUP", XK_Page_Up},
      {"PAGEDOWN", XK_Page_Down},
      {"UP", XK_Up},
      {"ARROWUP", XK_Up},
      {"DOWN", XK_Down},
      {"ARROWDOWN", XK_Down},
      {"LEFT", XK_Left},
      {"ARROWLEFT", XK_Left},
      {"RIGHT", XK_Right},
      {"ARROWRIGHT", XK_Right},
      {"PRINTSCREEN", XK_Print},
      {"COMMA", XK_comma},
      {",", XK_comma},
      {"PERIOD", XK_period},
      {".", XK_period},
      {"MINUS", XK_minus},
      {"-", XK_minus},
      {"EQUAL", XK_equal},
      {"=", XK_equal},
      {"SLASH", XK_slash},
      {"/", XK_slash},
      {"BACKSLASH", XK_backslash},
      {"\\", XK_backslash},
      {"SEMICOLON", XK_semicolon},
      {";", XK_semicolon},
      {"QUOTE", XK_apostrophe},
      {"'", XK_apostrophe},
      {"BRACKETLEFT", XK_bracketleft},
      {"[", XK_bracketleft},
      {"BRACKETRIGHT", XK_bracketright},
      {"]", XK_bracketright},
      {"BACKQUOTE", XK_grave},
      {"`", XK_grave},
  };
  if (auto it = table.find(token); it != table.end()) return it->second;
  std::string_view t = token;
  if (t.starts_with("KEY") && t.size() == 4) t.remove_prefix(3);
  if (t.starts_with("DIGIT") && t.size() == 6) t.remove_prefix(5);
  if (t.size() == 1 && t[0] >= 'A' && t[0] <= 'Z') return XK_a + static_cast<unsigned long>(t[0] - 'A');
  if (t.size() == 1 && t[0] >= '0' && t[0] <= '9') return XK_0 + static_cast<unsigned long>(t[0] - '0');
  if (t.starts_with("NUMPAD") && t.size() == 7 && t[6] >= '0' && t[6] <= '9')
    return XK_KP_0 + static_cast<unsigned long>(t[6] - '0');
  if (t.size() >= 2 && t[0] == 'F') {
    int n = 0;
    auto [end, ec] = std::from_chars(t.data() + 1, t.data() + t.size(), n);
    if (ec == std::errc() && end == t.data() + t.size() && n >= 1 && n <= 24)
      return XK_F1 + static_cast<unsigned long>(n - 1);
  }
  return std::nullopt;
}

std::string invalid_format(std::string_view text) {
  return "Invalid hotkey format: \"" + std::string(text) +
         "\", a hotkey should have the modifiers first and only one main key, for example: \"Shift+Alt+K\"";
}

// Reads `shortcuts` as a list of strings.
Result<std::vector<std::string>> read_list(const json& args, const std::string& name) {
  auto list = value_arg(args, name, "shortcuts");
  if (!list) return fail(list.error());
  if (!list.value()->is_array())
    return fail(argument_error(name, "shortcuts", json_type_mismatch(*list.value(), "a sequence")));
  std::vector<std::string> out;
  for (const json& item : *list.value()) {
    if (!item.is_string()) return fail(argument_error(name, "shortcuts", json_type_mismatch(item, "a string")));
    out.push_back(item.get<std::string>());
  }
  return out;
}

}  // namespace

Result<Accelerator> parse_accelerator(std::string_view text) {
  std::vector<std::string_view> tokens;
  for (size_t start = 0;;) {
    const size_t plus = text.find('+', start);
    tokens.push_back(trim(text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start)));
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  Accelerator accelerator;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].empty()) return fail("Found empty token while parsing hotkey: \"" + std::string(text) + "\"");
    const std::string token = upper(tokens[i]);
    const bool last = i + 1 == tokens.size();
    if (auto modifier = modifier_of(token)) {
      if (last) return fail(invalid_format(text));  // modifiers alone are no hotkey
      accelerator.modifiers |= *modifier;
      continue;
    }
    if (!last) return fail(invalid_format(text));  // the key must come last, and only once
    auto keysym = keysym_of(token);
    if (!keysym)
      return fail("Couldn't recognize \"" + std::string(tokens[i]) + "\" as a valid key for hotkey \"" +
                  std::string(text) + "\"");
    accelerator.keysym = *keysym;
  }
  return accelerator;
}

std::optional<long> parse_channel_id(const json& value) {
  static constexpr std::string_view prefix = "__CHANNEL__:";
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  if (!std::string_view(text).starts_with(prefix)) return std::nullopt;
  long id = 0;
  const char* begin = text.data() + prefix.size();
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(begin, end, id);
  if (ec != std::errc() || stop != end || begin == end || id < 0) return std::nullopt;
  return id;
}

GlobalShortcuts::GlobalShortcuts(std::unique_ptr<KeyGrabber> keys, ChannelSender send)
    : keys_(std::move(keys)), send_(std::move(send)) {
  keys_->set_key_handler([this](const KeyEvent& event) { on_key(event); });
}

GlobalShortcuts::~GlobalShortcuts() {
  for (const auto& [accelerator, _] : registered_) keys_->release(accelerator);
  keys_->set_key_handler(nullptr);
}

std::optional<CommandResult> GlobalShortcuts::handle(const std::string& command, const std::string& name,
                                                     const json& args) {
  if (command == "register") {
    auto shortcuts = read_list(args, name);
    if (!shortcuts) return fail(shortcuts.error());
    auto handler = value_arg(args, name, "handler");
    if (!handler) return fail(handler.error());
    auto channel = parse_channel_id(*handler.value());
    if (!channel) return fail(argument_error(name, "handler", json_type_mismatch(*handler.value(), "a channel")));
    auto registered = register_shortcuts(shortcuts.value(), *channel);
    if (!registered) return fail(registered.error());
    return CommandResult(nullptr);
  }
  if (command == "unregister") {
    auto shortcuts = read_list(args, name);
    if (!shortcuts) return fail(shortcuts.error());
    auto unregistered = unregister_shortcuts(shortcuts.value());
    if (!unregistered) return fail(unregistered.error());
    return CommandResult(nullptr);
  }
  if (command == "is_registered") {
    auto shortcut = string_arg(args, name, "shortcut");
    if (!shortcut) return fail(shortcut.error());
    auto answer = is_registered(shortcut.value());
    if (!answer) return fail(answer.error());
    return CommandResult(answer.value());
  }
  return std::nullopt;
}

Result<void> GlobalShortcuts::register_shortcuts(const std::vector<std::string>& shortcuts, long channel) {
  std::vector<std::pair<Accelerator, std::string>> wanted;
  std::set<Accelerator> seen;
  for (const std::string& text : shortcuts) {
    auto parsed = parse_accelerator(text);
    if (!parsed) return fail(parsed.error());
    const Accelerator accelerator = parsed.value();
    if (registered_.contains(accelerator)) return fail("Hotkey \"" + text + "\" is already registered");
    if (seen.insert(accelerator).second) wanted.emplace_back(accelerator, text);
  }
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (auto grabbed = keys_->grab(wanted[i].first); !grabbed) {
      for (size_t j = 0; j < i; ++j) keys_->release(wanted[j].first);
      return fail("Failed to register hotkey \"" + wanted[i].second + "\": " + grabbed.error());
    }
  }
  for (auto& [accelerator, text] : wanted) registered_[accelerator] = Registration{text, channel, false};
  return {};
}

Result<void> GlobalShortcuts::unregister_shortcuts(const std::vector<std::string>& shortcuts) {
  std::vector<Accelerator> gone;
  for (const std::string& text : shortcuts) {
    auto parsed = parse_accelerator(text);
    if (!parsed) return fail(parsed.error());
    gone.push_back(parsed.value());
  }
  for (const Accelerator& accelerator : gone) {
    if (registered_.erase(accelerator)) keys_->release(accelerator);
  }
  return {};
}

Result<bool> GlobalShortcuts::is_registered(const std::string& shortcut) const {
  auto parsed = parse_accelerator(shortcut);
  if (!parsed) return fail(parsed.error());
  return registered_.contains(parsed.value());
}

void GlobalShortcuts::on_key(const KeyEvent& event) {
  if (event.pressed) {
    auto it = registered_.find(Accelerator{event.keysym, event.modifiers & kAllModifiers});
    if (it == registered_.end() || it->second.held) return;
    it->second.held = true;
    send_(it->second.channel, json{{"shortcut", it->second.text}, {"state", "Pressed"}});
    return;
  }
  // The modifiers may have been let go first, so a release matches any held hotkey on that key.
  for (auto& [accelerator, registration] : registered_) {
    if (accelerator.keysym != event.keysym || !registration.held) continue;
    registration.held = false;
    send_(registration.channel, json{{"shortcut", registration.text}, {"state", "Released"}});
  }
}

}  // namespace zorv::shell
