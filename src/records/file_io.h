#pragma once
// Small POSIX file helpers that report the system's own error text.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zorv::records {

// The system's description of an errno value, e.g. "No space left on device".
std::string system_description(int error_number);

// Creates `dir` and its missing parents. Returns the system's description on failure.
std::optional<std::string> create_folder(const std::filesystem::path& dir);

// Writes all of `data` to `fd`, retrying short writes. Returns 0 or the errno of the failure.
int write_all(int fd, std::string_view data);

// The whole content of a regular file, or nullopt when it cannot be opened or read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// Flushes a folder's entries (a rename inside it) to the disk. Returns 0 or the errno.
int sync_folder(const std::filesystem::path& dir);

}  // namespace zorv::records
