#pragma once
// Handing work to the GTK main loop from any thread.
#include <functional>

namespace zorv::shell {

// Runs `task` on the main loop when it is next idle.
void post_to_main(std::function<void()> task);

// Runs `task` on the main loop after `delay_ms` (when idle for 0 or less).
void post_to_main_after(int delay_ms, std::function<void()> task);

}  // namespace zorv::shell
