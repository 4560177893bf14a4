#pragma once
// The page's saved conversations: one file "<id>.json" per record in the "sessions" folder of
// the application data folder, holding the JSON text exactly as the page sent it.
#include "shell/command_result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zorv::records {

// 1 to 64 bytes of A-Z, a-z, 0-9, '-' and '_': safe as a file name, never leaves the folder.
bool is_session_id(std::string_view id);

class SessionStore {
 public:
  explicit SessionStore(std::filesystem::path data_dir);

  // Replaces the record atomically and durably: written to "<id>.json.tmp", flushed, renamed.
  CommandResult save(const std::string& id, const std::string& json);
  // Array of every readable "*.json" record's text, in listing order.
  CommandResult list();
  // Removes "<id>.json"; a record that is not there counts as removed.
  CommandResult remove(const std::string& id);

 private:
  // The "sessions" folder, created when missing.
  Result<std::filesystem::path> sessions_dir() const;

  std::filesystem::path data_dir_;
};

}  // namespace zorv::records
