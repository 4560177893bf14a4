#include "shell/web_view_memory.h"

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
  webkit_feature_list_unref(features);
}

namespace {
// GLIBC_TUNABLES as the environment had it before the web view's setting was added (the inner
// value empty when it was not set at all); empty itself until then.
std::optional<std::optional<std::string>> tunables_found;
}  // namespace

void return_freed_memory_in_web_processes() {
  const char* existing = g_getenv("GLIBC_TUNABLES");
  if (!tunables_found) tunables_found = existing ? std::optional<std::string>(existing) : std::nullopt;
  g_setenv("GLIBC_TUNABLES", with_fixed_malloc_thresholds(existing ? existing : "").c_str(), TRUE);
}

void restore_found_allocator_setting(GAppLaunchContext* context) {
  if (!tunables_found) return;
  if (*tunables_found)
    g_app_launch_context_setenv(context, "GLIBC_TUNABLES", (*tunables_found)->c_str());
  else
    g_app_launch_context_unsetenv(context, "GLIBC_TUNABLES");
}

}  // namespace zorv::shell
