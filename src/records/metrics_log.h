#pragma once
// The page's per-turn timing records: one JSON Lines file per day, "metrics/<YYYY-MM-DD>.jsonl"
// in the application data folder. Files are only ever appended to.
#include "shell/command_result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace zorv::records {

// Exactly "DDDD-DD-DD" with ASCII digits; the values themselves are not range-checked.
bool is_day_shape(std::string_view date);

class MetricsLog {
 public:
  explicit MetricsLog(std::filesystem::path data_dir);

  // Appends `line` and one line feed to the day's file.
  CommandResult append(const std::string& date, const std::string& line);

 private:
  std::filesystem::path data_dir_;
};

}  // namespace zorv::records
