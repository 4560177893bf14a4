// Appending to a day's metrics file whatever it already holds, even a line cut short by a crash:
// an accepted line always ends up as a line of its own, after the old content.
//   input: OLD CONTENT \0 LINE
#include <fstream>
#include <iterator>

#include "fuzz_support.h"
#include "records/json_check.h"
#include "records/metrics_log.h"

using namespace zorv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [old_content, line] = fuzz::split_at(fuzz::as_text(data, size), '\0');
  fuzz::clear_scratch();
  const auto file = fuzz::scratch_folder() / "metrics" / "2026-03-07.jsonl";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << old_content;

  records::MetricsLog log(fuzz::scratch_folder());
  const CommandResult appended = log.append("2026-03-07", std::string(line));
  const bool single_line = line.find('\n') == std::string_view::npos && records::is_single_json_value(line);
  fuzz::check(appended.ok() == single_line, "append accepted what it should refuse or the reverse");

  std::ifstream in(file, std::ios::binary);
  const std::string now{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  fuzz::check(now.starts_with(old_content), "old content was changed");
  if (!appended.ok()) {
    fuzz::check(now.size() == old_content.size(), "a refused line was written");
    return 0;
  }
  const std::string own_line = std::string(line) + "\n";
  fuzz::check(now.ends_with(own_line), "the line is not at the end");
  const std::size_t start = now.size() - own_line.size();
  fuzz::check(start == 0 || now[start - 1] == '\n', "the line was glued to the one before");
  return 0;
}
