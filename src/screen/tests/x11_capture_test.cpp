// capture_screen and the X11 adapter on a real X server: run inside tests/env/with-test-env.sh
// (Xvfb 1920x1080 + openbox + xcompmgr). The screen is split into two RandR monitors that leave
// the lower right corner uncovered:
//   LEFT (primary) 960x1080+0+0, RIGHT 800x600+960+0.
// gtest first: Xlib's None and Bool macros would break its templates.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "jpeg_check.h"
#include "screen/blank_test.h"
#include "screen/screen_commands.h"
#include "screen/x11_desktop.h"

// Handed to posix_spawnp so that xlogo inherits DISPLAY and the rest of this process's
// environment.
extern char** environ;

namespace zorv::screen {
namespace {

using namespace std::chrono_literals;
using testing::decode_jpeg_data_url;

// The ASSERT returns from this helper only. A failing command marks the test as failed, but the
// caller carries on with its next line.
void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// A pipe that can't be opened and a command that prints nothing both give an empty string;
// start_xlogo then reads that as no window.
std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

// An xlogo window of its own process; ended when the test ends.
struct Helper {
  pid_t pid = -1;
  Window window = None;
};

// The program's own main window, stood in for by a window of this test process (so it belongs
// to "our" process the way the real one does). Records what the capture asks of it.
class TestMainWindow final : public MainWindowControl {
 public:
  TestMainWindow(Display* display, int x, int y, int width, int height) : display_(display) {
    // The background is pure red, the colour is_red() looks for when a test asks whether this
    // window got into a picture.
    window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, width, height, 0, 0, 0xFF0000);
    XSizeHints hints{};
    // These flags mark position and size as chosen by the user, which asks the window manager to
    // honour them instead of placing the window itself. The tests depend on which monitor the
    // window is on.
    hints.flags = USPosition | USSize;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(display, window_, &hints);
    // WM_NAME and _NET_WM_NAME get different texts, so the title a reader returns shows which
    // property it used.
    XStoreName(display, window_, "main");
    const std::string utf8_title = "助手 main";
    XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8_title.data()), int(utf8_title.size()));
    XMapWindow(display, window_);
    // XSync waits until the server has handled the requests. Without it they could still sit in
    // this connection's buffer while the adapter looks through its own connection.
    XSync(display, False);
  }
  ~TestMainWindow() override {
    XDestroyWindow(display_, window_);
    XSync(display_, False);
  }

  Window window() const { return window_; }
  std::vector<std::string> events;

  bool exists() override { return true; }
  Result<Point> outer_position() override {
    int x = 0, y = 0;
    Window child;
    // The window manager may put the window inside a frame, and its own x and y would then be
    // relative to that frame. Translating its corner to the root window gives screen coordinates.
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return Point{x, y};
  }
  Result<bool> is_visible() override {
    XWindowAttributes attrs;
    XGetWindowAttributes(display_, window_, &attrs);
    // IsViewable also requires each ancestor to be mapped, so a window inside an unmapped frame
    // doesn't count as visible.
    return attrs.map_state == IsViewable;
  }
  void hide() override {
    events.push_back("hide");
    XUnmapWindow(display_, window_);
    XSync(display_, False);
  }
  void show() override {
    events.push_back("show");
    XMapWindow(display_, window_);
    XSync(display_, False);
  }

 private:
  Display* display_;
  Window window_;
};

class X11CaptureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The numbers are pixels/millimetres for width and height, then the offset. The leading '*'
    // makes LEFT the primary monitor, and the quotes keep the shell from expanding it.
    run("xrandr --setmonitor '*LEFT' 960/254x1080/286+0+0 screen >/dev/null");
    run("xrandr --setmonitor RIGHT 800/212x600/159+960+0 none >/dev/null");
  }
  static void TearDownTestSuite() {
    std::system("xrandr --delmonitor RIGHT >/dev/null 2>&1");
    std::system("xrandr --delmonitor LEFT >/dev/null 2>&1");
  }

  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "run inside tests/env/with-test-env.sh";
  }
  void TearDown() override {
    // The main window goes first because its destructor still uses display_, which is closed at
    // the end.
    main_.reset();
    for (const Helper& helper : helpers_) {
      kill(helper.pid, SIGTERM);
      waitpid(helper.pid, nullptr, 0);
    }
    // Waiting here keeps windows of this test from showing up in the next one's window list or
    // picture.
    for (const Helper& helper : helpers_) wait_until_unlisted(helper.window);
    XCloseDisplay(display_);
  }

  // xlogo with a title of its own, placed by geometry, once the window manager lists it.
  Helper start_xlogo(const std::string& title, const std::string& geometry, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"xlogo", "-title", title, "-geometry", geometry};
    args.insert(args.end(), extra.begin(), extra.end());
    // posix_spawnp wants a null-terminated array of char pointers. They point into args, so args
    // must not change until the call has returned.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Helper helper;
    EXPECT_EQ(posix_spawnp(&helper.pid, "xlogo", nullptr, nullptr, argv.data(), environ), 0);
    // Stored before the window is found, so that TearDown ends the process even when the search
    // fails. The entry is replaced once the window is known.
    helpers_.push_back(helper);
    // The search waits for the window to appear, and timeout limits that to 10 seconds. '^' and
    // '$' demand the whole title, so a longer one with the same beginning doesn't match.
    const std::string found = output_of("timeout 10 xdotool search --sync --name '^" + title + "$' 2>/dev/null");
    // strtoul stops at the first line break, so the first window found is used. Empty output gives
    // 0, which equals None.
    helper.window = std::strtoul(found.c_str(), nullptr, 10);
    EXPECT_NE(helper.window, Window{None}) << "no window for " << title;
    helpers_.back() = helper;
    wait_until([&] { return listed(helper.window); });
    return helper;
  }

  // The fixture owns the window; the reference holds until TearDown or the next call of this
  // method.
  TestMainWindow& open_main_window(int x, int y, int width, int height) {
    main_ = std::make_unique<TestMainWindow>(display_, x, y, width, height);
    wait_until([&] { return listed(main_->window()); });
    return *main_;
  }

  void activate(Window window) {
    run("xdotool windowactivate --sync " + std::to_string(window) + " >/dev/null 2>&1");
    // The capture chooses its source by the window in front, so the root property must name this
    // window before the test goes on. settle() then allows time for the repaint.
    wait_until([&] { return active_window() == window; });
    settle();
  }

  void move_pointer(int x, int y) {
    // With None as the source window the pointer moves wherever it was, and the root window as
    // target makes x and y screen coordinates.
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, x, y);
    XSync(display_, False);
  }

  // Gives the compositor time to paint what just changed.
  static void settle() { std::this_thread::sleep_for(400ms); }

  Window active_window() {
    Atom type;
    int format;
    unsigned long count, rest;
    unsigned char* data = nullptr;
    Window active = None;
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_ACTIVE_WINDOW", False), 0,
                           1, False, XA_WINDOW, &type, &format, &count, &rest, &data) == Success &&
        count == 1) {
      // Xlib returns 32-bit properties as an array of long, which takes 8 bytes on 64-bit Linux,
      // hence the cast to unsigned long. Without exactly one item the result stays None.
      active = *reinterpret_cast<unsigned long*>(data);
    }
    if (data) XFree(data);
    return active;
  }

  // Opens a new adapter for each call, apart from the fixture's own connection. A failure to open
  // or to list counts as not listed.
  bool listed(Window window) {
    auto desktop = X11Desktop::open();
    if (!desktop) return false;
    auto windows = desktop.value()->list_windows();
    return windows && std::find(windows.value().begin(), windows.value().end(), window) != windows.value().end();
  }

  void wait_until_unlisted(Window window) {
    wait_until([&] { return !listed(window); });
  }

  template <class Predicate>
  static void wait_until(Predicate done) {
    // Polls for about 5 seconds, 100 rounds of 50 ms, plus the time the checks take. The predicate
    // runs once more after the loop, so it must be repeatable.
    for (int i = 0; i < 100 && !done(); ++i) std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(done());
  }

  static testing::DecodedJpeg picture_of(const CommandResult& result) {
    EXPECT_TRUE(result.ok()) << result.error();
    const auto jpeg = decode_jpeg_data_url(result.value().value("dataUrl", ""));
    EXPECT_TRUE(jpeg);
    if (!jpeg) return {};
    // The size in the answer must be that of the JPEG itself, so each test that uses this helper
    // checks both.
    EXPECT_EQ(jpeg->width, result.value()["width"].get<int>());
    EXPECT_EQ(jpeg->height, result.value()["height"].get<int>());
    return *jpeg;
  }

  // The limits are loose because JPEG shifts colours a little; the main window's red is 255, 0, 0
  // before encoding.
  static bool is_red(const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }

  Display* display_ = nullptr;
  std::vector<Helper> helpers_;
  std::unique_ptr<TestMainWindow> main_;
};

TEST_F(X11CaptureTest, AnotherProgramInFrontGivesItsWindowWithoutHidingTheMainWindow) {
  auto& main = open_main_window(500, 600, 200, 150);
  const Helper front = start_xlogo("helper-front", "240x180+100+100");
  activate(front.window);

  const auto result = capture_screen(main);
  const auto jpeg = picture_of(result);
  EXPECT_EQ(result.value()["source"], "window");
  EXPECT_EQ(result.value()["title"], "helper-front");
  EXPECT_EQ(jpeg.width, 240);  // the client area, without the window manager's frame
  EXPECT_EQ(jpeg.height, 180);
  EXPECT_TRUE(main.events.empty());
}

TEST_F(X11CaptureTest, OwnWindowInFrontGivesTheMonitorUnderTheCursorWithTheWindowHidden) {
  // Gives the right monitor some content, so that the picture isn't uniform once the main window
  // is hidden.
  start_xlogo("helper-right", "200x200+1000+100");
  auto& main = open_main_window(1400, 300, 200, 150);
  activate(main.window());
  // RIGHT covers x from 960 to 1759 and y from 0 to 599, so this point lies on it.
  move_pointer(1200, 500);

  const auto result = capture_screen(main);
  const auto jpeg = picture_of(result);
  EXPECT_EQ(result.value()["source"], "screen");
  EXPECT_EQ(result.value()["title"], "");
  EXPECT_EQ(jpeg.width, 800);
  EXPECT_EQ(jpeg.height, 600);
  // Comparing the whole list checks the order and that each call came just once.
  EXPECT_EQ(main.events, (std::vector<std::string>{"hide", "show"}));
  // show() only asks for the window to be mapped, and the window manager may finish that later, so
  // visibility is polled.
  wait_until([&] { return main.is_visible().value(); });
  // The main window's red area (centre at 1500,375 on the screen) was off the screen meanwhile.
  EXPECT_FALSE(is_red(jpeg.pixel(1500 - 960, 375)));
}

TEST_F(X11CaptureTest, UniformWindowInFrontFallsBackToTheMonitor) {
  start_xlogo("helper-right", "200x200+1000+100");
  // Foreground and background are the same colour, which makes the logo vanish and leaves a
  // single-colour window.
  const Helper plain = start_xlogo("helper-plain", "300x200+100+100", {"-fg", "#336699", "-bg", "#336699"});
  auto& main = open_main_window(500, 600, 200, 150);
  activate(plain.window);
  move_pointer(1200, 300);
  {
    auto desktop = X11Desktop::open();
    ASSERT_TRUE(desktop);
    const auto picture = desktop.value()->capture_window(plain.window);
    ASSERT_TRUE(picture) << picture.error();
    // Checks the precondition: if the helper showed more than one colour, the fallback would not
    // be what the capture below exercises.
    ASSERT_TRUE(is_blank_image(picture.value())) << "the helper should show one colour only";
  }

  const auto result = capture_screen(main);
  const auto jpeg = picture_of(result);
  EXPECT_EQ(result.value()["source"], "screen");
  EXPECT_EQ(jpeg.width, 800);
  EXPECT_EQ(main.events, (std::vector<std::string>{"hide", "show"}));
}

TEST_F(X11CaptureTest, UniformMonitorIsReportedBlank) {
  // The main window is the only one this test opens on RIGHT, so hiding it leaves the bare
  // background.
  auto& main = open_main_window(1100, 100, 300, 200);
  activate(main.window());
  move_pointer(1300, 400);

  const auto result = capture_screen(main);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "截到的画面是空白的");
  // The window is shown again on the failure path too, not just after a good picture.
  EXPECT_EQ(main.events, (std::vector<std::string>{"hide", "show"}));
}

TEST_F(X11CaptureTest, CursorOutsideEveryMonitorGivesThePrimaryOne) {
  start_xlogo("helper-left", "200x200+100+100");
  auto& main = open_main_window(1100, 100, 300, 200);
  activate(main.window());
  // At x = 1500 the point is right of LEFT, which ends at 960, and at y = 900 it is below RIGHT,
  // which ends at 600.
  move_pointer(1500, 900);

  const auto result = capture_screen(main);
  const auto jpeg = picture_of(result);
  EXPECT_EQ(result.value()["source"], "screen");
  EXPECT_EQ(jpeg.width, 960);
  EXPECT_EQ(jpeg.height, 1080);
}

TEST_F(X11CaptureTest, AdapterReadsWindowFactsAndCoveredContent) {
  const Helper logo = start_xlogo("helper-facts", "240x180+100+100");
  // The main window covers the logo's lower right part.
  auto& main = open_main_window(250, 200, 300, 200);
  activate(main.window());
  auto desktop = X11Desktop::open();
  ASSERT_TRUE(desktop) << desktop.error();
  X11Desktop& x11 = *desktop.value();

  // xlogo sets no _NET_WM_PID: the owner comes from the X-Resource extension.
  EXPECT_TRUE(output_of("xprop -id " + std::to_string(logo.window) + " _NET_WM_PID").find("not found") !=
              std::string::npos);
  ASSERT_TRUE(x11.owner_process(logo.window));
  EXPECT_EQ(x11.owner_process(logo.window).value(), uint32_t(logo.pid));
  ASSERT_TRUE(x11.owner_process(main.window()));
  EXPECT_EQ(x11.owner_process(main.window()).value(), uint32_t(getpid()));

  EXPECT_EQ(x11.is_foreground(main.window()).value(), true);
  EXPECT_EQ(x11.is_foreground(logo.window).value(), false);
  EXPECT_EQ(x11.title(logo.window).value(), "helper-facts");  // WM_NAME, Latin-1
  EXPECT_EQ(x11.title(main.window()).value(), "助手 main");   // _NET_WM_NAME, UTF-8

  const auto frame = x11.frame_size(logo.window);
  ASSERT_TRUE(frame);
  // The client area is 180 high, so a larger height shows that the frame was measured.
  EXPECT_GT(frame.value().height, 180u) << "the title bar counts";
  EXPECT_GE(frame.value().width, 240u);

  const auto image = x11.capture_window(logo.window);
  ASSERT_TRUE(image) << image.error();
  ASSERT_EQ(image.value().width, 240u);
  ASSERT_EQ(image.value().height, 180u);
  // Pixel (230, 170) of the logo is near (330, 270) on the screen, frames aside. The main window
  // spans about 250 to 549 by 200 to 399 and covers it, so a copy of the screen would be red here.
  const uint8_t* covered = image.value().pixels.data() + (size_t{170} * 240 + 230) * 4;
  EXPECT_FALSE(is_red(covered)) << "covered part shows the logo's own pixels";

  EXPECT_EQ(x11.is_minimised(logo.window).value(), false);
  run("xdotool windowminimize --sync " + std::to_string(logo.window));
  // The window manager sets the iconic state and unmaps the window in its own time, one after
  // the other; under load a check straight after the request can see either step undone.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // Both steps must be done: the state reads as minimised and the window can no longer be
  // captured.
  auto settled = [&] { return x11.is_minimised(logo.window).value() && !x11.capture_window(logo.window); };
  while (!settled() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Checked again after the loop, so that running out of time is reported with the step that is
  // missing.
  EXPECT_EQ(x11.is_minimised(logo.window).value(), true);
  EXPECT_FALSE(x11.capture_window(logo.window));
}

TEST_F(X11CaptureTest, AdapterListsTheMonitors) {
  auto desktop = X11Desktop::open();
  ASSERT_TRUE(desktop);
  const auto monitors = desktop.value()->monitors();
  ASSERT_TRUE(monitors) << monitors.error();
  ASSERT_EQ(monitors.value().size(), 2u);
  // The adapter's order is not relied on; the size check above makes both indexes valid.
  const Monitor& left = monitors.value()[0].name == "LEFT" ? monitors.value()[0] : monitors.value()[1];
  const Monitor& right = monitors.value()[0].name == "LEFT" ? monitors.value()[1] : monitors.value()[0];
  EXPECT_TRUE(left.primary);
  EXPECT_FALSE(right.primary);
  EXPECT_EQ(right.x, 960);
  EXPECT_EQ(right.width, 800u);
  EXPECT_EQ(right.height, 600u);
  // The right edge is exclusive: 960 + 800 = 1760, so column 1759 is the last one on RIGHT and
  // 1760 belongs to no monitor. Row 599 is the last of its 600.
  EXPECT_EQ(desktop.value()->monitor_at({1759, 599}).value().name, "RIGHT");
  EXPECT_FALSE(desktop.value()->monitor_at({1760, 599}));
}

}  // namespace
}  // namespace zorv::screen
