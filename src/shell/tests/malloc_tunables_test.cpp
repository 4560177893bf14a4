// The allocator setting the web view's processes get, beside what the environment already sets.
#include <gtest/gtest.h>

#include "shell/malloc_tunables.h"

namespace zorv::shell {
namespace {

TEST(MallocTunables, AddsTheFixedThresholdsUnlessTheEnvironmentChoseOne) {
  struct Case {
    const char* existing;
    const char* expected;
  };
  const Case cases[] = {
      {"", "glibc.malloc.mmap_threshold=262144"},
      {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=262144"},
      {"glibc.malloc.trim_threshold=0", "glibc.malloc.trim_threshold=0"},
      {"glibc.malloc.tcache_count=0:glibc.malloc.mmap_threshold=65536",
       "glibc.malloc.tcache_count=0:glibc.malloc.mmap_threshold=65536"},
      // A longer name that only starts like ours is another setting.
      {"glibc.malloc.trim_threshold_x=1", "glibc.malloc.trim_threshold_x=1:glibc.malloc.mmap_threshold=262144"},
  };
  for (const auto& c : cases) EXPECT_EQ(with_fixed_malloc_thresholds(c.existing), c.expected) << c.existing;
}

}  // namespace
}  // namespace zorv::shell
