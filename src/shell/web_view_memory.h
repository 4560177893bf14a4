#pragma once
// Memory settings of the web view.

#include <webkit2/webkit2.h>

namespace zorv::shell {

// WebKit collects the page's JavaScript heap in the idle time after rendering updates. For a
// single page that redraws often (the level meters) this can settle into young-generation
// collections only, about one a second: whatever is alive at one of those moments moves to the
// old generation, which only a full collection frees, and none comes for many minutes. Such a
// session's heap grows by ~1 MiB per answered question meanwhile. Without the idle-time collector
// JavaScriptCore's own timers collect, full collections included; a session still goes the
// leaking way now and then (about 1 in 12 here) when the engine's full-collection timer stops
// firing, which no setting of the engine short of dropping generations prevents.
// Call before the page loads.
void collect_garbage_on_engine_timers(WebKitSettings* settings);

// Makes the web view's processes, started after this call, return freed memory to the system as
// they go (shell/malloc_tunables.h). Call before the first web process starts.
void return_freed_memory_in_web_processes();

// JavaScriptCore hands a function to its optimising compiler once it has run about 70 times (or
// looped 1,000 times), which starting the page alone reaches for ~75 functions: ~8 MiB of compiled
// code and compiler data the web process keeps. With thresholds ten times as high, five are
// optimised at start, and code that keeps running still is (~190 functions in a five-minute live
// session, answers drawn as quickly). Leaves the thresholds alone when the environment sets one.
// Call before the first web process starts.
void optimize_only_hot_script_in_web_processes();

// Gives the programs the desktop starts for us (a browser, a file manager) the environment as it
// was before the calls above.
void restore_found_environment(GAppLaunchContext* context);

}  // namespace zorv::shell
