#pragma once
// Small POSIX file helpers that report the system's own error text.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/result.h"

namespace zorv {

// The system's description of an errno value, e.g. "No space left on device".
std::string system_description(int error_number);

// Creates `dir` and its missing parents. Fails with the system's description.
Result<void> create_folder(const std::filesystem::path& dir);

// Writes all of `data` to `fd`, retrying short writes. Fails with the system's description.
Result<void> write_all(int fd, std::string_view data);

// Everything `fd` yields until its end, retrying interrupted reads.
Result<std::string> read_all(int fd);

// The whole content of a regular file. Fails with the system's description (a folder, no access).
Result<std::string> read_whole_file(const std::filesystem::path& path);

// Like read_whole_file, but a file that does not exist is nullopt rather than a failure.
Result<std::optional<std::string>> read_file_if_present(const std::filesystem::path& path);

// Flushes a folder's entries (a rename inside it) to the disk.
Result<void> sync_folder(const std::filesystem::path& dir);

// Replaces `target` whole so that a crash or power cut leaves either the old or the new text,
// never a part: the text goes to "<target>.tmp", is flushed, renamed over `target`, and the
// folder is flushed. An existing target keeps its permission bits; a new one gets 0666 less the
// umask. Fails with "Write failed: " or "Rename failed: " and the system's description; the
// temporary file is then removed.
Result<void> replace_file_durably(const std::filesystem::path& target, std::string_view text);

}  // namespace zorv
