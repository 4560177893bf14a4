#include "shell/store_file.h"

#include "shell/json_depth.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace zorv::shell {

std::optional<nlohmann::json> parse_store_text(const std::string& text, std::string& reason) {
  if (text.empty()) return nlohmann::json::object();  // nothing was ever written into it
  // Deeper nesting would exhaust the stack when the data is copied or written out again.
  if (!json_nesting_within(text)) {
    reason = "nested deeper than " + std::to_string(kMaxJsonNesting) + " levels";
    return std::nullopt;
  }
  try {
    nlohmann::json value = nlohmann::json::parse(text);
    if (value.is_object()) return value;
    reason = "not a JSON object";
  } catch (const nlohmann::json::parse_error& e) {
    reason = "invalid JSON at byte " + std::to_string(e.byte);
  } catch (const nlohmann::json::out_of_range&) {
    reason = "invalid JSON: a number too large";  // "1e999": the reader refuses it as out of range
  }
  return std::nullopt;
}

StoreFileContents read_store_file(const std::filesystem::path& file) {
  StoreFileContents out;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return out;
    out.state = StoreFileContents::State::unreadable;
    out.reason = std::strerror(errno);
    return out;
  }
  struct stat info {};
  std::string text;
  std::string failure;
  if (::fstat(fd, &info) != 0) {
    failure = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    failure = "not a regular file";
  } else {
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        text.append(buffer, static_cast<size_t>(n));
      } else if (n == 0) {
        break;
      } else if (errno != EINTR) {
        failure = std::strerror(errno);
        break;
      }
    }
  }
  ::close(fd);
  if (!failure.empty()) {
    out.state = StoreFileContents::State::unreadable;
    out.reason = failure;
    return out;
  }
  if (auto data = parse_store_text(text, out.reason)) {
    out.state = StoreFileContents::State::read;
    out.data = std::move(*data);
  } else {
    out.state = StoreFileContents::State::unparseable;
  }
  return out;
}

std::optional<std::filesystem::path> keep_store_file_aside(const std::filesystem::path& file, std::string& error) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = file.filename().string() + ".unreadable-" + stamp;
  for (int n = 1; n < 100; ++n) {
    const auto target = file.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) continue;
    // link + unlink never replaces a file that appeared meanwhile, unlike rename.
    if (::link(file.c_str(), target.c_str()) != 0) {
      if (errno == EEXIST) continue;
      error = std::strerror(errno);
      return std::nullopt;
    }
    if (::unlink(file.c_str()) != 0) {
      error = std::strerror(errno);
      ::unlink(target.c_str());
      return std::nullopt;
    }
    return target;
  }
  error = "no free name to keep it under";
  return std::nullopt;
}

}  // namespace zorv::shell
