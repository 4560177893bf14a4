/*
 * Tunes the web view's memory use by two routes: a WebKit setting for the collector, and
 * environment variables that web processes inherit when they start. Each variable's earlier value
 * goes into one shared map before it is overwritten, and the launch context of other programs is
 * later put back from that map.
 */
#include "shell/web_view_memory.h"

#include <map>
#include <optional>
#include <string>

#include "shell/malloc_tunables.h"

namespace zorv::shell {

void collect_garbage_on_engine_timers(WebKitSettings* settings) {
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); i++) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (g_str_equal(webkit_feature_get_identifier(feature), "OpportunisticSweepingAndGarbageCollection"))
      webkit_settings_set_feature_enabled(settings, feature, FALSE);
  }
  // The features are borrowed from the list, so it is released only after the loop.
  webkit_feature_list_unref(features);
}

namespace {
// Each variable the calls below set, with its value before (empty: it was not set).
std::map<std::string, std::optional<std::string>> found_environment;

void set_for_web_processes(const char* name, const std::string& value) {
  const char* existing = g_getenv(name);
  // try_emplace keeps the first recorded value, so setting a name twice does not record our own
  // value as the found one.
  found_environment.try_emplace(name, existing ? std::optional<std::string>(existing) : std::nullopt);
  g_setenv(name, value.c_str(), TRUE);
}
}  // namespace

void return_freed_memory_in_web_processes() {
  const char* existing = g_getenv("GLIBC_TUNABLES");
  set_for_web_processes("GLIBC_TUNABLES", with_fixed_malloc_thresholds(existing ? existing : ""));
}

void optimize_only_hot_script_in_web_processes() {
  // The engine's defaults are 1,000 for all three.
  const char* const thresholds[] = {"JSC_thresholdForOptimizeAfterWarmUp", "JSC_thresholdForOptimizeAfterLongWarmUp",
                                    "JSC_thresholdForOptimizeSoon"};
  // All three are checked before any is set, so one found value leaves the whole group untouched.
  for (const char* name : thresholds)
    if (g_getenv(name)) return;
  for (const char* name : thresholds) set_for_web_processes(name, "10000");
}

void restore_found_environment(GAppLaunchContext* context) {
  for (const auto& [name, value] : found_environment) {
    // A variable found set to an empty string is restored as empty, not removed.
    if (value)
      g_app_launch_context_setenv(context, name.c_str(), value->c_str());
    else
      g_app_launch_context_unsetenv(context, name.c_str());
  }
}

}  // namespace zorv::shell
