// The X11 grabber against a real X server (the test session's Xvfb): key presses are faked
// through XTest from a second connection, as another program's keyboard input would arrive.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <initializer_list>

#include "shell/global_shortcuts_x11.h"

namespace zorv::shell {
namespace {

using nlohmann::json;

class X11ShortcutsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no X display"; }

  void SetUp() override {
    other_ = XOpenDisplay(nullptr);
    ASSERT_NE(other_, nullptr);
    shortcuts_.emplace(make_x11_key_grabber(), [this](long channel, const json& m) {
      received_.push_back(std::to_string(channel) + " " + m.at("shortcut").get<std::string>() + " " +
                          m.at("state").get<std::string>());
    });
  }
  void TearDown() override {
    shortcuts_.reset();
    XCloseDisplay(other_);
  }

  // Types `keys` as a chord: pressed in order, released in reverse.
  void chord(std::initializer_list<KeySym> keys) {
    for (KeySym k : keys) XTestFakeKeyEvent(other_, XKeysymToKeycode(other_, k), True, CurrentTime);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
      XTestFakeKeyEvent(other_, XKeysymToKeycode(other_, *it), False, CurrentTime);
    XSync(other_, False);
  }

  // Grabs a chord for the other connection, as another program would; returns the X error code.
  int other_grab(KeySym key, unsigned modifiers) {
    static int last_error;
    last_error = Success;
    auto* previous = XSetErrorHandler([](Display*, XErrorEvent* e) {
      last_error = e->error_code;
      return 0;
    });
    XGrabKey(other_, XKeysymToKeycode(other_, key), modifiers, DefaultRootWindow(other_), False, GrabModeAsync,
             GrabModeAsync);
    XSync(other_, False);
    XSetErrorHandler(previous);
    return last_error;
  }

  // Runs the main loop until `count` messages arrived or a second passed.
  void pump(size_t count) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (received_.size() < count && std::chrono::steady_clock::now() < until) {
      while (g_main_context_iteration(nullptr, FALSE)) {
      }
      g_usleep(5000);
    }
  }

  Display* other_ = nullptr;
  std::vector<std::string> received_;
  std::optional<GlobalShortcuts> shortcuts_;
};

TEST_F(X11ShortcutsTest, AGrabbedChordArrivesAsOnePressAndOneRelease) {
  ASSERT_TRUE(shortcuts_->register_shortcuts({"Ctrl+Shift+B"}, 3).ok());
  chord({XK_Control_L, XK_Shift_L, XK_b});
  pump(2);
  EXPECT_EQ(received_, (std::vector<std::string>{"3 Ctrl+Shift+B Pressed", "3 Ctrl+Shift+B Released"}));

  // Caps Lock on does not hide the hotkey.
  received_.clear();
  chord({XK_Caps_Lock});
  chord({XK_Control_L, XK_Shift_L, XK_b});
  chord({XK_Caps_Lock});
  pump(2);
  EXPECT_EQ(received_, (std::vector<std::string>{"3 Ctrl+Shift+B Pressed", "3 Ctrl+Shift+B Released"}));

  // Once unregistered, the chord is free for other programs and nothing reaches the page.
  received_.clear();
  ASSERT_TRUE(shortcuts_->unregister_shortcuts({"Ctrl+Shift+B"}).ok());
  EXPECT_EQ(other_grab(XK_b, ControlMask | ShiftMask), Success);
  chord({XK_Control_L, XK_Shift_L, XK_b});
  pump(1);
  EXPECT_TRUE(received_.empty());
}

TEST_F(X11ShortcutsTest, AHotkeyAnotherProgramGrabbedIsRefused) {
  ASSERT_EQ(other_grab(XK_g, ControlMask | ShiftMask), Success);
  auto failed = shortcuts_->register_shortcuts({"Ctrl+Shift+G"}, 1);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Failed to register hotkey \"Ctrl+Shift+G\": another program holds this hotkey");
  EXPECT_EQ(shortcuts_->is_registered("Ctrl+Shift+G").value(), false);

  // Once the other program lets go, it can be had.
  XUngrabKey(other_, XKeysymToKeycode(other_, XK_g), ControlMask | ShiftMask, DefaultRootWindow(other_));
  XSync(other_, False);
  EXPECT_TRUE(shortcuts_->register_shortcuts({"Ctrl+Shift+G"}, 1).ok());
}

}  // namespace
}  // namespace zorv::shell
