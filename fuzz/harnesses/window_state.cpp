// The window-state file as found on disk (any bytes): loading never fails the start-up, a loaded
// geometry is usable, and saving over the file keeps the other windows' entries.
#include <fstream>

#include "fuzz_support.h"
#include "shell/window_state.h"

using namespace zorv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::clear_scratch();
  const auto file = fuzz::scratch_folder() / shell::kWindowStateFile;
  std::ofstream(file, std::ios::binary) << fuzz::as_text(data, size);

  const auto loaded = shell::load_window_state(file, "main");
  if (loaded) fuzz::check(loaded->width > 0 && loaded->height > 0, "a geometry without a size");
  const auto other = shell::load_window_state(file, "other");

  const shell::WindowGeometry next{400, 500, -20, 30, true};
  fuzz::check(shell::save_window_state(file, "main", next), "saving failed");
  const auto again = shell::load_window_state(file, "main");
  fuzz::check(
      again && again->width == 400 && again->height == 500 && again->x == -20 && again->y == 30 && again->maximized,
      "the saved geometry did not come back");
  const auto other_after = shell::load_window_state(file, "other");
  fuzz::check(other.has_value() == other_after.has_value() &&
                  (!other || (other->width == other_after->width && other->x == other_after->x &&
                              other->maximized == other_after->maximized)),
              "another window's entry changed");
  return 0;
}
