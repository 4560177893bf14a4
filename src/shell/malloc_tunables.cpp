#include "shell/malloc_tunables.h"

namespace zorv::shell {

std::string with_fixed_malloc_thresholds(std::string_view existing) {
  constexpr std::string_view kSetting = "glibc.malloc.mmap_threshold=262144";
  std::string result(existing);
  // Tunables are name=value pairs separated by colons.
  for (size_t start = 0; start <= existing.size();) {
    size_t end = existing.find(':', start);
    if (end == std::string_view::npos) end = existing.size();
    const std::string_view pair = existing.substr(start, end - start);
    if (pair.starts_with("glibc.malloc.trim_threshold=") || pair.starts_with("glibc.malloc.mmap_threshold="))
      return result;
    start = end + 1;
  }
  if (!result.empty()) result += ':';
  result += kSetting;
  return result;
}

}  // namespace zorv::shell
