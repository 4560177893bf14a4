#pragma once
// Shared pieces of the harnesses: a check that stops the run with a message (libFuzzer then keeps
// the input as a crash), a view of the input as text, the check that a reply can reach the page,
// and a private scratch folder per process.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "shell/command_result.h"

namespace zorv::fuzz {

inline void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input cut in two at the first byte `separator` (the second part is empty without one).
inline std::pair<std::string_view, std::string_view> split_at(std::string_view input, char separator) {
  const std::size_t at = input.find(separator);
  if (at == std::string_view::npos) return {input, {}};
  return {input.substr(0, at), input.substr(at + 1)};
}

// A reply travels to the page as JSON: one that cannot be written (text that is not UTF-8) would
// reach the user as a serialiser's error instead.
inline void check_reply_writable(const CommandResult& result) {
  try {
    (void)(result ? result.value() : nlohmann::ordered_json(result.error())).dump();
  } catch (const nlohmann::json::exception& e) {
    check(false, e.what());
  }
}

// A folder of this process's own, made on first use and removed at exit.
inline const std::filesystem::path& scratch_folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorv-fuzz-XXXXXX").string();
    check(mkdtemp(pattern.data()) != nullptr, "cannot make a scratch folder");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch_folder(), ec);
    });
    return std::filesystem::path(pattern);
  }();
  return folder;
}

// Empties the scratch folder between inputs.
inline void clear_scratch() {
  for (const auto& entry : std::filesystem::directory_iterator(scratch_folder())) std::filesystem::remove_all(entry);
}

}  // namespace zorv::fuzz
