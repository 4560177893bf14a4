/*
 * Does path arithmetic on text alone, so ".." cancels the name before it even where that name is a
 * symlink. The splitting operations normalise their input first, and the joining ones normalise
 * their result. For a base directory number, the caller's callback supplies the folder and the
 * relative path is joined to it.
 */
#include "shell/path_commands.h"

namespace zorv::shell::paths {
namespace {

namespace fs = std::filesystem;

// The length check keeps the root "/" whole.
std::string without_trailing_separator(std::string text) {
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

std::string normalize(const std::string& path) {
  if (path.empty()) return ".";
  return without_trailing_separator(fs::path(path).lexically_normal().string());
}

std::string join(const std::vector<std::string>& parts) {
  fs::path joined;
  for (const std::string& part : parts) joined /= part;
  return normalize(joined.string());
}

std::string resolve(const std::vector<std::string>& parts, const fs::path& current_folder) {
  // An absolute join(parts) replaces current_folder; with no parts, join gives "." and the folder
  // itself comes back.
  return normalize((current_folder / join(parts)).string());
}

Result<std::string> dirname(const std::string& path) {
  const fs::path normalized = normalize(path);
  const fs::path parent = normalized.parent_path();
  // "a" has an empty parent and "/" is its own; both fail, while "/a" gives "/".
  if (parent.empty() || parent == normalized) return fail("the path " + path + " has no parent folder");
  return parent.string();
}

Result<std::string> extname(const std::string& path) {
  const std::string extension = fs::path(normalize(path)).extension().string();
  // ".bashrc" has no extension and "a." only a dot, so both fail.
  if (extension.size() < 2) return fail("the path " + path + " has no extension");
  return extension.substr(1);
}

Result<std::string> basename(const std::string& path, const std::optional<std::string>& ext) {
  std::string name = fs::path(normalize(path)).filename().string();
  if (name.empty() || name == "." || name == "..") return fail("the path " + path + " has no file name");
  if (ext && !ext->empty()) {
    const std::string ending = ext->front() == '.' ? *ext : "." + *ext;
    // "report.txt" with "txt" keeps 10 - 4 = 6 characters, "report"; a file named just ".txt"
    // stays whole.
    if (name.size() > ending.size() && name.ends_with(ending)) name.resize(name.size() - ending.size());
  }
  return name;
}

bool is_absolute(const std::string& path) { return fs::path(path).is_absolute(); }

Result<std::string> resolve_directory(long directory, const std::optional<std::string>& path,
                                      const BaseFolders& folders) {
  // Checked before the cast: the enum runs from 1 to 23 without gaps.
  if (directory < static_cast<long>(BaseDirectory::audio) || directory > static_cast<long>(BaseDirectory::template_dir))
    return fail("unknown base directory " + std::to_string(directory));
  auto base = folders(static_cast<BaseDirectory>(directory));
  if (!base) return fail(base.error());
  if (!path || path->empty()) return normalize(base.value().string());
  if (is_absolute(*path)) return fail("the path " + *path + " must be relative to the base directory");
  return join({base.value().string(), *path});
}

}  // namespace zorv::shell::paths
