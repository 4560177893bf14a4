#pragma once
// Reading a store file back from disk. A file that is there but cannot be read stays untouched
// (the read may work later); one that reads but holds no JSON object is moved out of the way
// under a new name, so that starting from empty never writes over the user's data.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zorv::shell {

struct StoreFileContents {
  enum class State { absent, read, unreadable, unparseable };
  State state = State::absent;
  nlohmann::json data = nlohmann::json::object();  // what the file holds (State::read)
  std::string reason;                              // why it cannot be used (unreadable, unparseable)
};

// The object a store file's text holds, or nothing with the reason (no part of the text in it).
std::optional<nlohmann::json> parse_store_text(const std::string& text, std::string& reason);

StoreFileContents read_store_file(const std::filesystem::path& file);

// Moves `file` to "<name>.unreadable-<local date and time>" beside it (a number added when that
// is taken). The new path, or nothing with `error` set.
std::optional<std::filesystem::path> keep_store_file_aside(const std::filesystem::path& file, std::string& error);

}  // namespace zorv::shell
