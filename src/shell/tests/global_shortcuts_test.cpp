/*
 * Checks hotkey parsing, channel ids and the shortcut registry without an X server. A fake grabber
 * stands in for the keyboard: the registry grabs and releases through it, and both sides share one
 * FakeKeyboard that the tests inspect. Key events go in through the handler the registry
 * installed, and the messages it sends to page channels are collected in order for comparison.
 * Hotkeys have to be registered before the presses that should produce messages.
 */
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <set>

#include "shell/global_shortcuts.h"

namespace zorv::shell {
namespace {

using nlohmann::json;

// The keyboard as the registry sees it: which hotkeys are ours, which another program holds.
struct FakeKeyboard {
  // Changed only by the grabber's grab and release, so an empty set means no hotkey is still held.
  std::set<Accelerator> ours;
  // Filled by a test before it registers, to make grab fail for that hotkey.
  std::set<Accelerator> others;
  // Empty until a grabber is given its handler; calling an empty std::function throws.
  KeyGrabber::KeyHandler handler;
};

// Keeps its state in the referenced FakeKeyboard, because the registry owns the grabber and the
// tests still need the state after both are gone.
class FakeGrabber : public KeyGrabber {
 public:
  explicit FakeGrabber(FakeKeyboard& keyboard) : keyboard_(keyboard) {}
  void set_key_handler(KeyHandler handler) override { keyboard_.handler = std::move(handler); }
  // A refusal leaves `ours` untouched. Grabbing the same hotkey twice succeeds here, so the
  // "already registered" error the tests expect has to come from the registry.
  Result<void> grab(const Accelerator& a) override {
    if (keyboard_.others.contains(a)) return fail("another program holds this hotkey");
    keyboard_.ours.insert(a);
    return {};
  }
  // Erasing a hotkey that is not in the set does nothing, so a surplus release goes unnoticed.
  void release(const Accelerator& a) override { keyboard_.ours.erase(a); }

 private:
  FakeKeyboard& keyboard_;
};

// One message to the page; the defaulted comparison lets a test check a whole sequence, order
// included, with one EXPECT_EQ.
struct Sent {
  long channel;
  json message;
  bool operator==(const Sent&) const = default;
};

class GlobalShortcutsTest : public ::testing::Test {
 protected:
  // Calls straight into the installed handler, so the resulting messages are in `sent` as soon as
  // this returns.
  void press(unsigned long keysym, unsigned modifiers) { keyboard.handler(KeyEvent{keysym, modifiers, true}); }
  void release(unsigned long keysym, unsigned modifiers) { keyboard.handler(KeyEvent{keysym, modifiers, false}); }
  static json message(const char* shortcut, const char* state) { return {{"shortcut", shortcut}, {"state", state}}; }

  // `keyboard` and `sent` stand before `shortcuts` because members are destroyed in reverse order:
  // the registry goes first, while the grabber's reference and the callback's target still exist.
  FakeKeyboard keyboard;
  std::vector<Sent> sent;
  // Optional so that a test can destroy the registry midway and look at the keyboard afterwards.
  std::optional<GlobalShortcuts> shortcuts{std::in_place, std::make_unique<FakeGrabber>(keyboard),
                                           [this](long channel, const json& m) {
                                             sent.push_back({channel, m});
                                           }};
};

// Names match in any letter case, blanks around a part are ignored, and a key may stand without
// modifiers. Letters yield the lowercase keysym even with Shift: "Ctrl+Shift+B" is XK_b, not XK_B.
TEST(ParseAccelerator, ReadsModifiersAndKeys) {
  struct Case {
    const char* text;
    unsigned long keysym;
    unsigned modifiers;
  } cases[] = {
      {"Ctrl+Shift+Space", XK_space, kControl | kShift},
      {"Ctrl+Shift+B", XK_b, kControl | kShift},
      {"ctrl+SHIFT+b", XK_b, kControl | kShift},
      {"Ctrl+Shift+Comma", XK_comma, kControl | kShift},
      {"Ctrl+Shift+Period", XK_period, kControl | kShift},
      {"Ctrl+Shift+1", XK_1, kControl | kShift},
      {"Ctrl+Shift+Enter", XK_Return, kControl | kShift},
      {"Ctrl+Alt+PageUp", XK_Page_Up, kControl | kAlt},
      {"Ctrl+Alt+PageDown", XK_Page_Down, kControl | kAlt},
      {" Shift + Alt + K ", XK_k, kShift | kAlt},
      {"CommandOrControl+F12", XK_F12, kControl},
      {"Super+KeyA", XK_a, kSuper},
      {"Alt+Digit0", XK_0, kAlt},
      {"Escape", XK_Escape, 0},
  };
  for (const Case& c : cases) {
    auto parsed = parse_accelerator(c.text);
    ASSERT_TRUE(parsed) << c.text << ": " << parsed.error();
    EXPECT_EQ(parsed.value(), (Accelerator{c.keysym, c.modifiers})) << c.text;
  }
}

TEST(ParseAccelerator, RefusesMalformedText) {
  // An empty part is reported as such wherever it stands. "Ctrl+Shift" has no key, "B+Ctrl" has
  // its key before a modifier and "Ctrl+A+B" has two keys, so these three are format errors.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "Found empty token while parsing hotkey: \"\""},
      {"Ctrl++B", "Found empty token while parsing hotkey: \"Ctrl++B\""},
      {"Ctrl+Shift+", "Found empty token while parsing hotkey: \"Ctrl+Shift+\""},
      {"Ctrl+Shift", "Invalid hotkey format: \"Ctrl+Shift\""},
      {"B+Ctrl", "Invalid hotkey format: \"B+Ctrl\""},
      {"Ctrl+A+B", "Invalid hotkey format: \"Ctrl+A+B\""},
      {"Ctrl+Banana", "Couldn't recognize \"Banana\" as a valid key for hotkey \"Ctrl+Banana\""},
      {"Ctrl+F25", "Couldn't recognize \"F25\" as a valid key"},
  };
  for (const Case& c : cases) {
    auto parsed = parse_accelerator(c.text);
    ASSERT_FALSE(parsed) << c.text;
    // Compares only the beginning, since the F25 row leaves out the rest of its message.
    EXPECT_TRUE(parsed.error().starts_with(c.message)) << parsed.error();
  }
}

TEST(ParseChannelId, AcceptsOnlyTheChannelForm) {
  EXPECT_EQ(parse_channel_id("__CHANNEL__:7"), 7);
  EXPECT_EQ(parse_channel_id("__CHANNEL__:0"), 0);
  // The prefix has to be followed by digits and nothing else, in a JSON string; a bare number is
  // refused even though it could be an id.
  for (const json& bad : {json("__CHANNEL__:"), json("__CHANNEL__:7x"), json("__CHANNEL__:-1"), json("7"), json(7),
                          json(nullptr), json::object()})
    EXPECT_EQ(parse_channel_id(bad), std::nullopt) << bad.dump();
}

TEST_F(GlobalShortcutsTest, OnePressIsOneMessageAndItsReleaseAnother) {
  ASSERT_TRUE(shortcuts->register_shortcuts({"Ctrl+Shift+B"}, 4).ok());
  EXPECT_TRUE(keyboard.ours.contains(Accelerator{XK_b, kControl | kShift}));
  press(XK_b, kControl | kShift);
  press(XK_b, kControl | kShift);  // auto-repeat while held
  // Ctrl let go before the key: the release still belongs to the hotkey.
  release(XK_b, kShift);
  // The release ended the hold, so this press counts again: four key events give three messages,
  // the repeat being the one dropped.
  press(XK_b, kControl | kShift);
  EXPECT_EQ(sent, (std::vector<Sent>{{4, message("Ctrl+Shift+B", "Pressed")},
                                     {4, message("Ctrl+Shift+B", "Released")},
                                     {4, message("Ctrl+Shift+B", "Pressed")}}));
}

TEST_F(GlobalShortcutsTest, OtherModifiersOrKeysAreNotTheHotkey) {
  ASSERT_TRUE(shortcuts->register_shortcuts({"Ctrl+Shift+B"}, 4).ok());
  // Modifiers must match exactly: one too few here, one too many on the next line.
  press(XK_b, kControl);
  press(XK_b, kControl | kShift | kAlt);
  press(XK_c, kControl | kShift);
  release(XK_b, kControl | kShift);  // a release without its press
  EXPECT_TRUE(sent.empty());
}

TEST_F(GlobalShortcutsTest, EachHotkeyTalksToItsOwnChannel) {
  ASSERT_TRUE(shortcuts->register_shortcuts({"Ctrl+Shift+1"}, 1).ok());
  ASSERT_TRUE(shortcuts->register_shortcuts({"Ctrl+Shift+2"}, 2).ok());
  // Pressed in the opposite order to registration, so the channel must follow the hotkey and not
  // the order of the calls.
  press(XK_2, kControl | kShift);
  press(XK_1, kControl | kShift);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (Sent{2, message("Ctrl+Shift+2", "Pressed")}));
  EXPECT_EQ(sent[1], (Sent{1, message("Ctrl+Shift+1", "Pressed")}));
}

TEST_F(GlobalShortcutsTest, AHotkeyHeldByAnotherProgramIsRefusedAndTakesNoneOfTheCallWithIt) {
  keyboard.others.insert(Accelerator{XK_g, kControl | kShift});
  // The free hotkey comes first, so it could already be grabbed when the second fails; the empty
  // `ours` below shows that nothing of the call remains.
  auto failed = shortcuts->register_shortcuts({"Ctrl+Shift+S", "Ctrl+Shift+G"}, 3);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Failed to register hotkey \"Ctrl+Shift+G\": another program holds this hotkey");
  EXPECT_TRUE(keyboard.ours.empty());
  EXPECT_EQ(shortcuts->is_registered("Ctrl+Shift+S").value(), false);
  // The others still register one by one.
  EXPECT_TRUE(shortcuts->register_shortcuts({"Ctrl+Shift+S"}, 3).ok());
}

TEST_F(GlobalShortcutsTest, ReRegisteringNeedsAnUnregisterFirstAndThenUsesTheNewChannel) {
  ASSERT_TRUE(shortcuts->register_shortcuts({"Ctrl+Shift+B"}, 1).ok());
  // Another spelling names the same hotkey, while the error below quotes the text the caller
  // passed.
  EXPECT_EQ(shortcuts->is_registered("ctrl+shift+b").value(), true);
  EXPECT_EQ(shortcuts->register_shortcuts({"ctrl+shift+b"}, 2).error(),
            "Hotkey \"ctrl+shift+b\" is already registered");
  // A hotkey that is not registered does not make the call fail, and the registered one beside it
  // is still released.
  ASSERT_TRUE(shortcuts->unregister_shortcuts({"Ctrl+Shift+B", "Ctrl+Shift+X"}).ok());  // X never was
  EXPECT_TRUE(keyboard.ours.empty());
  EXPECT_EQ(shortcuts->is_registered("Ctrl+Shift+B").value(), false);
  ASSERT_TRUE(shortcuts->register_shortcuts({"Ctrl+Shift+B"}, 2).ok());
  press(XK_b, kControl | kShift);
  EXPECT_EQ(sent, (std::vector<Sent>{{2, message("Ctrl+Shift+B", "Pressed")}}));
}

TEST_F(GlobalShortcutsTest, ClosingReleasesEveryGrab) {
  ASSERT_TRUE(shortcuts->register_shortcuts({"Ctrl+Shift+1", "Ctrl+Shift+2"}, 1).ok());
  EXPECT_EQ(keyboard.ours.size(), 2u);
  shortcuts.reset();
  EXPECT_TRUE(keyboard.ours.empty());
}

TEST_F(GlobalShortcutsTest, CommandsReadThePagesArguments) {
  // This name appears only in the error texts; `command` selects the action. That is why the
  // failing is_registered row also expects "register" in its message.
  const std::string name = "plugin:global-shortcut|register";
  // The rows share one registry and depend on their order: the first registers Ctrl+Shift+B, the
  // second finds it, and the last two remove it and find it gone.
  struct Case {
    const char* command;
    // A braced list of pairs that start with a string becomes a JSON object, while
    // {"Ctrl+Shift+B"} and {1} become arrays of one element.
    json args;
    bool ok;
    json value;
    const char* error;
  } cases[] = {
      {"register", {{"shortcuts", {"Ctrl+Shift+B"}}, {"handler", "__CHANNEL__:9"}}, true, nullptr, ""},
      {"is_registered", {{"shortcut", "Ctrl+Shift+B"}}, true, true, ""},
      {"is_registered", {{"shortcut", "Ctrl+Shift+X"}}, true, false, ""},
      {"is_registered", json::object(), false, nullptr,
       "invalid args `shortcut` for command `plugin:global-shortcut|register`: command "
       "plugin:global-shortcut|register missing required key shortcut"},
      {"register",
       {{"handler", "__CHANNEL__:9"}},
       false,
       nullptr,
       "invalid args `shortcuts` for command `plugin:global-shortcut|register`: command "
       "plugin:global-shortcut|register missing required key shortcuts"},
      {"register",
       {{"shortcuts", "Ctrl+Shift+S"}, {"handler", "__CHANNEL__:9"}},
       false,
       nullptr,
       "invalid args `shortcuts` for command `plugin:global-shortcut|register`: invalid type: string "
       "\"Ctrl+Shift+S\", expected a sequence"},
      {"register",
       {{"shortcuts", {1}}, {"handler", "__CHANNEL__:9"}},
       false,
       nullptr,
       "invalid args `shortcuts` for command `plugin:global-shortcut|register`: invalid type: integer `1`, "
       "expected a string"},
      {"register",
       {{"shortcuts", {"Ctrl+Shift+S"}}},
       false,
       nullptr,
       "invalid args `handler` for command `plugin:global-shortcut|register`: command "
       "plugin:global-shortcut|register missing required key handler"},
      {"register",
       {{"shortcuts", {"Ctrl+Shift+S"}}, {"handler", 9}},
       false,
       nullptr,
       "invalid args `handler` for command `plugin:global-shortcut|register`: invalid type: integer `9`, "
       "expected a channel"},
      {"unregister", {{"shortcuts", {"Ctrl+Shift+B"}}}, true, nullptr, ""},
      {"is_registered", {{"shortcut", "Ctrl+Shift+B"}}, true, false, ""},
  };
  for (const Case& c : cases) {
    auto result = shortcuts->handle(c.command, name, c.args);
    // The outer result tells whether the command is known at all, the inner one whether it
    // succeeded.
    ASSERT_TRUE(result) << c.command;
    EXPECT_EQ(result->ok(), c.ok) << c.command << " " << c.args.dump() << ": " << result->error();
    if (result->ok()) EXPECT_EQ(result->value(), c.value) << c.command << " " << c.args.dump();
    EXPECT_EQ(result->error(), c.error) << c.command << " " << c.args.dump();
  }
  // An unknown command gives an empty answer instead of an error.
  EXPECT_FALSE(shortcuts->handle("unregister_all", name, json::object()));
  // Also shows that the refused register rows left no grab on Ctrl+Shift+S.
  EXPECT_TRUE(keyboard.ours.empty());
}

}  // namespace
}  // namespace zorv::shell
