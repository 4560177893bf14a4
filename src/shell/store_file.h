#pragma once
// Reading a store file back from disk. A file that is there but cannot be read stays untouched
// (the read may work later); one that reads but holds no JSON object is moved out of the way
// under a new name, so that starting from empty never writes over the user's data.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/result.h"

namespace zorv::shell {

// The file's text, or nullopt when there is no such file. Fails (the file is unreadable) with
// the reason, also for anything but a regular file.
Result<std::optional<std::string>> read_store_text(const std::filesystem::path& file);

// The object a store file's text holds (an empty text is an empty object). Fails (the file is
// unparseable) with the reason, which quotes no part of the text.
Result<nlohmann::json> parse_store_text(const std::string& text);

// Moves `file` to "<name>.unreadable-<local date and time>" beside it (a number added when that
// is taken) and answers the new path.
Result<std::filesystem::path> keep_store_file_aside(const std::filesystem::path& file);

}  // namespace zorv::shell
