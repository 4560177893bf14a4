// Which window or monitor a capture takes, and what happens to the main window meanwhile,
// against a scripted desktop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <new>

#include "jpeg_check.h"
#include "screen/capture.h"
#include "screen/selection.h"

namespace zorv::screen {
namespace {

using testing::decode_jpeg_data_url;

constexpr uint32_t kOwnPid = 4242;
constexpr uint32_t kOtherPid = 777;

RgbaImage patterned(uint32_t width, uint32_t height) {
  RgbaImage image{width, height, std::vector<uint8_t>(size_t{width} * height * 4)};
  for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<uint8_t>(i * 7 / 3);
  return image;
}

RgbaImage uniform(uint32_t width, uint32_t height) {
  RgbaImage image{width, height, std::vector<uint8_t>(size_t{width} * height * 4, 90)};
  return image;
}

template <class T>
Result<T> from(const std::optional<T>& value) {
  if (value) return *value;
  return fail("scripted failure");
}

struct FakeWindow {
  std::optional<bool> foreground = false;
  std::optional<uint32_t> pid = kOtherPid;
  std::optional<bool> minimised = false;
  std::optional<Size> frame = Size{640, 480};
  std::optional<std::string> title = "Problem 1 - Editor";
  std::optional<RgbaImage> image = patterned(640, 480);
};

// Everything it is asked to do that has a visible effect goes into `events`.
class FakeDesktop final : public Desktop {
 public:
  explicit FakeDesktop(std::vector<std::string>& events) : events_(events) {}

  std::optional<std::vector<WindowHandle>> listing;  // nullopt: listing fails
  std::map<WindowHandle, FakeWindow> windows;
  std::optional<PointF> cursor = PointF{2500, 300};
  std::optional<std::vector<Monitor>> monitor_list =
      std::vector<Monitor>{{"LEFT", 0, 0, 1920, 1080, true}, {"RIGHT", 1920, 0, 1280, 1024, false}};
  std::map<std::string, std::optional<RgbaImage>> monitor_images = {{"LEFT", patterned(1920, 1080)},
                                                                    {"RIGHT", patterned(1280, 1024)}};
  std::optional<Point> last_point;
  bool monitor_capture_throws = false;

  Result<std::vector<WindowHandle>> list_windows() override { return from(listing); }
  Result<bool> is_foreground(WindowHandle w) override { return from(windows.at(w).foreground); }
  Result<uint32_t> owner_process(WindowHandle w) override { return from(windows.at(w).pid); }
  Result<bool> is_minimised(WindowHandle w) override { return from(windows.at(w).minimised); }
  Result<Size> frame_size(WindowHandle w) override { return from(windows.at(w).frame); }
  Result<std::string> title(WindowHandle w) override { return from(windows.at(w).title); }
  Result<RgbaImage> capture_window(WindowHandle w) override {
    events_.push_back("capture window " + std::to_string(w));
    return from(windows.at(w).image);
  }
  Result<PointF> cursor_position() override { return from(cursor); }
  Result<Monitor> monitor_at(Point point) override {
    last_point = point;
    if (monitor_list) {
      for (const Monitor& m : *monitor_list) {
        if (m.contains(point)) return Monitor(m);
      }
    }
    return fail("no monitor there");
  }
  Result<std::vector<Monitor>> monitors() override {
    if (monitor_list) return *monitor_list;
    return fail("RandR is gone");
  }
  Result<RgbaImage> capture_monitor(const Monitor& monitor) override {
    events_.push_back("capture monitor " + monitor.name);
    if (monitor_capture_throws) throw std::bad_alloc();
    const auto& image = monitor_images.at(monitor.name);
    if (image) return *image;
    return fail("BadMatch on " + monitor.name);
  }

 private:
  std::vector<std::string>& events_;
};

class FakeMainWindow final : public MainWindowControl {
 public:
  explicit FakeMainWindow(std::vector<std::string>& events) : events_(events) {}
  bool present = true;
  std::optional<bool> visible = true;
  std::optional<Point> position = Point{100, 50};

  bool exists() override { return present; }
  Result<Point> outer_position() override { return from(position); }
  Result<bool> is_visible() override { return from(visible); }
  void hide() override { events_.push_back("hide"); }
  void show() override { events_.push_back("show"); }

 private:
  std::vector<std::string>& events_;
};

class CaptureTest : public ::testing::Test {
 protected:
  std::vector<std::string> events;
  FakeDesktop desktop{events};
  FakeMainWindow main_window{events};

  CommandResult run() {
    return capture(desktop, main_window, kOwnPid, [this](std::chrono::milliseconds pause) {
      events.push_back("sleep " + std::to_string(pause.count()));
    });
  }

  // The desktop with the main window (own process) and another program's window (id 2).
  void own_and_other(bool own_in_front) {
    desktop.listing = std::vector<WindowHandle>{1, 2};
    desktop.windows[1] = FakeWindow{.foreground = own_in_front, .pid = kOwnPid};
    desktop.windows[2] = FakeWindow{.foreground = !own_in_front};
  }

  static void expect_picture(const CommandResult& result, const char* source, const std::string& title, uint32_t width,
                             uint32_t height) {
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value()["source"], source);
    EXPECT_EQ(result.value()["title"], title);
    EXPECT_EQ(result.value()["width"], width);
    EXPECT_EQ(result.value()["height"], height);
    const auto jpeg = decode_jpeg_data_url(result.value()["dataUrl"].get<std::string>());
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, int(width));
    EXPECT_EQ(jpeg->height, int(height));
  }
};

TEST_F(CaptureTest, AnotherProgramInFrontGivesThatWindowAndLeavesTheMainWindowAlone) {
  own_and_other(false);
  const auto result = run();
  expect_picture(result, "window", "Problem 1 - Editor", 640, 480);
  EXPECT_EQ(events, (std::vector<std::string>{"capture window 2"}));
}

TEST_F(CaptureTest, OwnWindowInFrontGivesTheMonitorUnderTheCursorWithTheWindowHidden) {
  own_and_other(true);
  const auto result = run();
  expect_picture(result, "screen", "", 1280, 1024);
  EXPECT_EQ(events, (std::vector<std::string>{"hide", "sleep 180", "capture monitor RIGHT", "show"}));
}

// The page receives the reply's keys as dataUrl, width, height, source, title, on both roads.
TEST_F(CaptureTest, ReplyKeepsItsKeysInTheirFixedOrder) {
  for (const bool own_in_front : {false, true}) {
    own_and_other(own_in_front);
    const auto reply = nlohmann::ordered_json::parse(reply_envelope(run()));
    std::vector<std::string> keys;
    for (const auto& [key, _] : reply["value"].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"dataUrl", "width", "height", "source", "title"})) << own_in_front;
  }
}

TEST_F(CaptureTest, WindowsThatFailAnyCheckAreSkipped) {
  struct Case {
    const char* name;
    FakeWindow window;
  };
  const Case cases[] = {
      {"not in front", {.foreground = false}},
      {"front query fails", {.foreground = std::nullopt}},
      {"own process", {.foreground = true, .pid = kOwnPid}},
      {"owner unknown", {.foreground = true, .pid = std::nullopt}},
      {"minimised", {.foreground = true, .minimised = true}},
      {"minimised unknown", {.foreground = true, .minimised = std::nullopt}},
      {"zero width", {.foreground = true, .frame = Size{0, 480}}},
      {"zero height", {.foreground = true, .frame = Size{640, 0}}},
      {"size unknown", {.foreground = true, .frame = std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    desktop.listing = std::vector<WindowHandle>{7};
    desktop.windows[7] = c.window;
    const auto result = run();
    expect_picture(result, "screen", "", 1280, 1024);
    EXPECT_EQ(events.front(), "hide");
  }
}

TEST_F(CaptureTest, TheFirstWindowPassingAllChecksIsTaken) {
  desktop.listing = std::vector<WindowHandle>{1, 2, 3};
  desktop.windows[1] = FakeWindow{.foreground = true, .minimised = std::nullopt};
  desktop.windows[2] = FakeWindow{.foreground = true, .title = "second"};
  desktop.windows[3] = FakeWindow{.foreground = true, .title = "third"};
  expect_picture(run(), "window", "second", 640, 480);
  EXPECT_EQ(find_foreground_window(desktop, {3, 2}, kOwnPid), WindowHandle{3});
}

TEST_F(CaptureTest, UnusableWindowPictureFallsBackToTheMonitor) {
  struct Case {
    const char* name;
    std::optional<RgbaImage> image;
  };
  const Case cases[] = {{"capture fails", std::nullopt}, {"uniform picture", uniform(640, 480)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    own_and_other(false);
    desktop.windows[2].image = c.image;
    expect_picture(run(), "screen", "", 1280, 1024);
    EXPECT_EQ(events,
              (std::vector<std::string>{"capture window 2", "hide", "sleep 180", "capture monitor RIGHT", "show"}));
  }
}

TEST_F(CaptureTest, ListingFailureFallsBackToTheMonitor) {
  desktop.listing = std::nullopt;
  expect_picture(run(), "screen", "", 1280, 1024);
}

TEST_F(CaptureTest, UnreadableTitleGivesAnEmptyOne) {
  own_and_other(false);
  desktop.windows[2].title = std::nullopt;
  expect_picture(run(), "window", "", 640, 480);
}

TEST_F(CaptureTest, WindowPictureThatCannotBeEncodedFailsWithoutTryingTheMonitor) {
  own_and_other(false);
  RgbaImage odd = patterned(640, 480);
  odd.pixels.resize(odd.pixels.size() + 4);  // one pixel more than the size says
  desktop.windows[2].image = odd;
  const auto result = run();
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().rfind("图片编码失败：", 0), 0u) << result.error();
  EXPECT_EQ(events, (std::vector<std::string>{"capture window 2"}));
}

TEST_F(CaptureTest, UniformMonitorIsRejectedAndTheWindowComesBack) {
  desktop.monitor_images["RIGHT"] = uniform(1280, 1024);
  const auto result = run();
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "截到的画面是空白的");
  EXPECT_EQ(events.back(), "show");
}

TEST_F(CaptureTest, FailedMonitorCaptureIsReportedAndTheWindowComesBack) {
  desktop.monitor_images["RIGHT"] = std::nullopt;
  const auto result = run();
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "截图失败：BadMatch on RIGHT");
  EXPECT_EQ(events, (std::vector<std::string>{"hide", "sleep 180", "capture monitor RIGHT", "show"}));
}

TEST_F(CaptureTest, MonitorCaptureThatThrowsStillBringsTheWindowBack) {
  desktop.monitor_capture_throws = true;
  EXPECT_THROW(run(), std::bad_alloc);
  EXPECT_EQ(events, (std::vector<std::string>{"hide", "sleep 180", "capture monitor RIGHT", "show"}));
}

TEST_F(CaptureTest, MainWindowIsHiddenOnlyWhenItIsShowing) {
  struct Case {
    const char* name;
    bool present;
    std::optional<bool> visible;
  };
  const Case cases[] = {
      {"already hidden", true, false}, {"visibility unknown", true, std::nullopt}, {"no main window", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    main_window.present = c.present;
    main_window.visible = c.visible;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front().rfind("capture monitor", 0), 0u);
  }
}

TEST_F(CaptureTest, ThePointComesFromTheCursorThenTheMainWindowThenTheOrigin) {
  struct Case {
    const char* name;
    bool present;
    std::optional<PointF> cursor;
    std::optional<Point> position;
    Point expected;
    const char* monitor;
  };
  const Case cases[] = {
      {"cursor", true, PointF{1920.9, 10.2}, Point{5, 5}, {1920, 10}, "RIGHT"},
      {"no cursor: window position", true, std::nullopt, Point{2000, 40}, {2000, 40}, "RIGHT"},
      {"neither: origin", true, std::nullopt, std::nullopt, {0, 0}, "LEFT"},
      {"no main window: origin", false, PointF{2500, 300}, Point{2000, 40}, {0, 0}, "LEFT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    main_window.present = c.present;
    desktop.cursor = c.cursor;
    main_window.position = c.position;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(desktop.last_point, c.expected);
    EXPECT_NE(std::find(events.begin(), events.end(), std::string("capture monitor ") + c.monitor), events.end());
  }
}

TEST_F(CaptureTest, CursorOutsideEveryMonitorGivesThePrimaryOne) {
  desktop.cursor = PointF{-5000, 99999};
  desktop.monitor_list = std::vector<Monitor>{
      {"A", 0, 0, 800, 600, false}, {"B", 800, 0, 1024, 768, true}, {"C", 1824, 0, 640, 480, true}};
  desktop.monitor_images = {{"A", patterned(800, 600)}, {"B", patterned(1024, 768)}, {"C", patterned(640, 480)}};
  expect_picture(run(), "screen", "", 1024, 768);
}

TEST_F(CaptureTest, NoMonitorForThePointAndNoPrimaryFails) {
  desktop.cursor = PointF{-1, -1};
  desktop.monitor_list = std::vector<Monitor>{{"A", 0, 0, 800, 600, false}};
  auto result = run();
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "找不到屏幕：no monitor");

  desktop.monitor_list = std::nullopt;
  result = run();
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "找不到屏幕：RandR is gone");
  EXPECT_TRUE(events.empty()) << "nothing is hidden before a monitor is found";
}

TEST(ScreenCoordinate, ClampsTruncatesAndZeroesNotANumber) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  const std::pair<double, int> cases[] = {{12.99, 12},
                                          {-12.99, -12},
                                          {-0.5, 0},
                                          {std::nan(""), 0},
                                          {1e12, kMax},
                                          {-1e12, kMin},
                                          {std::numeric_limits<double>::infinity(), kMax},
                                          {-std::numeric_limits<double>::infinity(), kMin},
                                          {2147483647.0, kMax},
                                          {-2147483648.0, kMin}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(to_screen_coordinate(value), expected) << value;
}

}  // namespace
}  // namespace zorv::screen
