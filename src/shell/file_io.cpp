#include "shell/file_io.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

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

Result<std::optional<std::string>> read_file_if_present(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::optional<std::string>();
    return system_failure(errno);
  }
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;  // e.g. EISDIR for a folder named like a record
      ::close(fd);
      return system_failure(error);
    }
    content.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return std::optional<std::string>(std::move(content));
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
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return fail("Write failed: " + system_description(errno));
  Result<void> written = write_all(fd, text);
  if (written && ::fsync(fd) != 0) written = fail(system_description(errno));
  if (::close(fd) != 0 && written) written = fail(system_description(errno));
  if (!written) return fail("Write failed: " + written.error());
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("Rename failed: " + system_description(errno));
  // Until the folder is flushed the rename itself may be lost in a power cut.
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  if (auto synced = sync_folder(folder); !synced) return fail("Rename failed: " + synced.error());
  return {};
}

}  // namespace zorv
