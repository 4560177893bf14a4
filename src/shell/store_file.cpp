#include "shell/store_file.h"

#include "shell/file_io.h"
#include "shell/json_depth.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace zorv::shell {

Result<nlohmann::json> parse_store_text(const std::string& text) {
  if (text.empty()) return nlohmann::json::object();  // nothing was ever written into it
  // Deeper nesting would exhaust the stack when the data is copied or written out again.
  if (!json_nesting_within(text)) return fail("nested deeper than " + std::to_string(kMaxJsonNesting) + " levels");
  try {
    nlohmann::json value = nlohmann::json::parse(text);
    if (value.is_object()) return value;
    return fail("not a JSON object");
  } catch (const nlohmann::json::parse_error& e) {
    return fail("invalid JSON at byte " + std::to_string(e.byte));
  } catch (const nlohmann::json::out_of_range&) {
    return fail("invalid JSON: a number too large");  // "1e999": the reader refuses it as out of range
  }
}

Result<std::optional<std::string>> read_store_text(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::optional<std::string>();
    return fail(std::strerror(errno));
  }
  struct stat info {};
  Result<std::string> text = fail("not a regular file");
  if (::fstat(fd, &info) != 0)
    text = fail(std::strerror(errno));
  else if (S_ISREG(info.st_mode))
    text = read_all(fd);
  ::close(fd);
  if (!text) return fail(text.error());
  return std::optional<std::string>(std::move(text).value());
}

Result<std::filesystem::path> keep_store_file_aside(const std::filesystem::path& file) {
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
      return fail(std::strerror(errno));
    }
    if (::unlink(file.c_str()) != 0) {
      Failure failed = fail(std::strerror(errno));
      ::unlink(target.c_str());
      return failed;
    }
    return target;
  }
  return fail("no free name to keep it under");
}

}  // namespace zorv::shell
