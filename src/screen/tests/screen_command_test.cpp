// The session check and the command's answers when there is no X display to use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "screen/screen_commands.h"
#include "screen/session_kind.h"

namespace zorv::screen {
namespace {

TEST(SessionKind, WaylandWithoutAnXDisplayIsRecognised) {
  using Env = std::map<std::string, std::string>;
  // DISPLAY decides first: when it is set and not empty, the Wayland variables no longer matter.
  // An empty DISPLAY counts as no display.
  const std::pair<Env, bool> cases[] = {
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
      {{{"XDG_SESSION_TYPE", "wayland"}}, true},
      {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, false},  // XWayland
      {{{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}}, false},
      {{{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, false},
      {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}}, true},
      {{}, false},
  };
  for (const auto& [env, expected] : cases) {
    // The lookup reads the row's map instead of the real environment, so the outcome doesn't
    // depend on the desktop running the test. A missing name gives nullopt, which stays distinct
    // from a name set to nothing.
    const bool wayland = is_wayland_without_x11([&env](const char* name) -> std::optional<std::string> {
      const auto it = env.find(name);
      if (it == env.end()) return std::nullopt;
      return it->second;
    });
    EXPECT_EQ(wayland, expected) << ::testing::PrintToString(env);
  }
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  void set(const char* name, const char* value) {
    // Only the first change of a name is saved; saving again on a second set() would replace the
    // original value with the test's own.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    // A null value removes the variable, and the destructor treats a saved nullopt the same way.
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// Stands for a program without a main window. A call to hide() or show() marks the test as failed
// but lets it run on.
class NoMainWindow final : public MainWindowControl {
 public:
  bool exists() override { return false; }
  Result<Point> outer_position() override { return fail("no main window"); }
  Result<bool> is_visible() override { return fail("no main window"); }
  void hide() override { ADD_FAILURE() << "nothing to hide"; }
  void show() override { ADD_FAILURE() << "nothing to show"; }
};

TEST(CaptureScreenCommand, WaylandSessionIsTurnedAwayClearly) {
  ScopedEnv env;
  // DISPLAY has to be removed, since a leftover value would make this an ordinary X11 session.
  env.set("DISPLAY", nullptr);
  env.set("WAYLAND_DISPLAY", "wayland-0");
  NoMainWindow main_window;
  const auto result = capture_screen(main_window);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "截图失败：screen capture needs an X11 session; this Wayland session has no X display");
}

TEST(CaptureScreenCommand, UnreachableDisplayMeansNoScreen) {
  ScopedEnv env;
  // WAYLAND_DISPLAY can stay as it is: with DISPLAY filled in, the session check lets the command
  // go on to opening the display.
  env.set("DISPLAY", ":64999");
  NoMainWindow main_window;
  const auto result = capture_screen(main_window);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "找不到屏幕：cannot open X display \":64999\"");
}

}  // namespace
}  // namespace zorv::screen
