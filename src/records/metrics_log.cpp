#include "records/metrics_log.h"

#include "records/json_check.h"
#include "shell/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace zorv::records {
namespace {

constexpr const char* kNotSingleLine = "Metrics line must be single-line JSON";

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// True when the open file is not empty and its last byte is not a line feed.
bool ends_inside_a_line(int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0 || info.st_size == 0) return false;
  char last = '\n';
  return ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
}

}  // namespace

bool is_day_shape(std::string_view date) {
  if (date.size() != 10) return false;
  for (std::size_t i = 0; i < date.size(); ++i) {
    const bool dash_here = i == 4 || i == 7;
    if (dash_here ? date[i] != '-' : !is_ascii_digit(date[i])) return false;
  }
  return true;
}

MetricsLog::MetricsLog(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {}

CommandResult MetricsLog::append(const std::string& date, const std::string& line) {
  if (!is_day_shape(date)) return fail("Invalid date: " + date);
  if (line.find('\n') != std::string::npos) return fail(kNotSingleLine);
  if (!is_single_json_value(line)) return fail(kNotSingleLine);

  const std::filesystem::path dir = data_dir_ / "metrics";
  if (auto created = create_folder(dir); !created) return fail("Create dir failed: " + created.error());
  const std::filesystem::path file = dir / (date + ".jsonl");
  const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return fail("Open failed: " + system_description(errno));
  // One write call for line and line feed, so concurrent appends do not interleave inside a line.
  // A file that does not end in a line feed holds a line cut short (a crash during an earlier
  // append): the new line starts on a line of its own rather than being glued to that fragment.
  Result<void> written = write_all(fd, (ends_inside_a_line(fd) ? "\n" : "") + line + '\n');
  if (::close(fd) != 0 && written) written = fail(system_description(errno));
  if (!written) return fail("Write failed: " + written.error());
  return CommandResult(nullptr);
}

}  // namespace zorv::records
