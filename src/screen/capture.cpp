#include "screen/capture.h"

#include <optional>
#include <string>

#include "screen/blank_test.h"
#include "screen/encode_screenshot.h"
#include "screen/selection.h"

namespace zorv::screen {

namespace {

nlohmann::ordered_json result_json(const EncodedPicture& picture, const char* source, const std::string& title) {
  return {{"dataUrl", picture.data_url},
          {"width", picture.width},
          {"height", picture.height},
          {"source", source},
          {"title", title}};
}

// Another program's window in front, if it yields a picture that is not blank. nullopt means
// "use the monitor instead"; every failure on this road is silent.
std::optional<RgbaImage> try_foreground_window(Desktop& desktop, uint32_t own_process_id, WindowHandle& chosen) {
  auto windows = desktop.list_windows();
  if (!windows) return std::nullopt;
  const auto window = find_foreground_window(desktop, windows.value(), own_process_id);
  if (!window) return std::nullopt;
  auto image = desktop.capture_window(*window);
  if (!image || is_blank_image(image.value())) return std::nullopt;
  chosen = *window;
  return std::move(image.value());
}

Point capture_point(Desktop& desktop, MainWindowControl& main_window) {
  if (!main_window.exists()) return {};
  if (const auto cursor = desktop.cursor_position()) {
    return {to_screen_coordinate(cursor.value().x), to_screen_coordinate(cursor.value().y)};
  }
  return main_window.outer_position().value_or(Point{});
}

// Shows the hidden main window again on leaving the capture, also when the capture throws
// (a huge monitor can exhaust memory): the window must never stay hidden after a capture.
class ShowAgain {
 public:
  ShowAgain(MainWindowControl& main_window, bool armed) : main_window_(main_window), armed_(armed) {}
  ~ShowAgain() {
    if (armed_) main_window_.show();
  }
  ShowAgain(const ShowAgain&) = delete;
  ShowAgain& operator=(const ShowAgain&) = delete;

 private:
  MainWindowControl& main_window_;
  bool armed_;
};

Result<Monitor> choose_monitor(Desktop& desktop, Point point) {
  if (auto monitor = desktop.monitor_at(point)) return monitor;
  const std::string no_screen = "找不到屏幕：";
  auto monitors = desktop.monitors();
  if (!monitors) return fail(no_screen + monitors.error());
  if (auto primary = find_primary_monitor(monitors.value())) return Monitor(*primary);
  return fail(no_screen + "no monitor");
}

}  // namespace

CommandResult capture(Desktop& desktop, MainWindowControl& main_window, uint32_t own_process_id, const Sleeper& sleep) {
  WindowHandle window = 0;
  if (auto image = try_foreground_window(desktop, own_process_id, window)) {
    auto picture = encode_screenshot(*image);
    if (!picture) return fail(picture.error());
    const auto title = desktop.title(window);
    return CommandResult(result_json(picture.value(), "window", title ? title.value() : ""));
  }

  const auto monitor = choose_monitor(desktop, capture_point(desktop, main_window));
  if (!monitor) return fail(monitor.error());

  // A window that was already hidden stays hidden; one whose state cannot be read is left alone.
  const bool hidden = main_window.exists() && main_window.is_visible().value_or(false);
  if (hidden) {
    main_window.hide();
    sleep(kHideSettleTime);
  }
  auto image = [&] {
    ShowAgain restore(main_window, hidden);
    return desktop.capture_monitor(monitor.value());
  }();

  if (!image) return fail("截图失败：" + image.error());
  if (is_blank_image(image.value())) return fail("截到的画面是空白的");
  auto picture = encode_screenshot(image.value());
  if (!picture) return fail(picture.error());
  return CommandResult(result_json(picture.value(), "screen", ""));
}

}  // namespace zorv::screen
