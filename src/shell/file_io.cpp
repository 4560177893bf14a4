#include "shell/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace zorv {
namespace {

Failure system_failure(int error_number) { return fail(system_description(error_number)); }

}  // namespace

std::string system_description(int error_number) {
  return std::error_code(error_number, std::generic_category()).message();
}

Result<void> create_folder(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return fail(ec.message());
  return {};
}

Result<void> write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return system_failure(errno);
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

Result<std::string> read_all(int fd) {
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return content;
    if (got < 0) {
      if (errno == EINTR) continue;
      return system_failure(errno);  // e.g. EISDIR for a folder named like a record
    }
    content.append(buffer, static_cast<std::size_t>(got));
  }
}

Result<std::optional<std::string>> read_file_if_present(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::optional<std::string>();
    return system_failure(errno);
  }
  auto content = read_all(fd);
  ::close(fd);
  if (!content) return fail(content.error());
  return std::optional<std::string>(std::move(content).value());
}

Result<std::string> read_whole_file(const std::filesystem::path& path) {
  auto read = read_file_if_present(path);
  if (!read) return fail(read.error());
  if (!read.value()) return system_failure(ENOENT);
  return std::move(*read.value());
}

Result<void> sync_folder(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return system_failure(errno);
  const int result = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  if (result) return system_failure(result);
  return {};
}

Result<void> replace_file_durably(const std::filesystem::path& target, std::string_view text) {
  const std::filesystem::path temporary = target.string() + ".tmp";
  struct stat existing {};
  const bool keep_mode = ::stat(target.c_str(), &existing) == 0;
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return fail("Write failed: " + system_description(errno));
  Result<void> written = write_all(fd, text);
  if (written && keep_mode && ::fchmod(fd, existing.st_mode & 07777) != 0) written = fail(system_description(errno));
  if (written && ::fsync(fd) != 0) written = fail(system_description(errno));
  if (::close(fd) != 0 && written) written = fail(system_description(errno));
  if (!written) {
    ::unlink(temporary.c_str());
    return fail("Write failed: " + written.error());
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return fail("Rename failed: " + system_description(error));
  }
  // Until the folder is flushed the rename itself may be lost in a power cut.
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  if (auto synced = sync_folder(folder); !synced) return fail("Rename failed: " + synced.error());
  return {};
}

}  // namespace zorv
