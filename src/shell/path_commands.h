#pragma once
// The path plugin's text operations on file paths, and which base folder each of the framework's
// directory numbers names. Nothing here touches the file system.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/result.h"

namespace zorv::shell::paths {

// The framework's numbering of base folders, as the page's path API sends it.
enum class BaseDirectory {
  audio = 1,
  cache,
  config,
  data,
  local_data,
  document,
  download,
  picture,
  public_share,
  video,
  resource,
  temp,
  app_config,
  app_data,
  app_local_data,
  app_cache,
  app_log,
  desktop,
  executable,
  font,
  home,
  runtime,
  template_dir,
};

// The folder a base directory stands for on this system; fails when the system has none.
using BaseFolders = std::function<Result<std::filesystem::path>(BaseDirectory directory)>;

// "a/./b/../c/" -> "a/c"; "" -> ".".
std::string normalize(const std::string& path);
// The parts joined with "/" and normalised; an absolute part starts over from it.
std::string join(const std::vector<std::string>& parts);
// join(parts) made absolute against `current_folder`.
std::string resolve(const std::vector<std::string>& parts, const std::filesystem::path& current_folder);
Result<std::string> dirname(const std::string& path);
// The extension without its dot.
Result<std::string> extname(const std::string& path);
// The last component, without `ext` ("txt" or ".txt") when it ends so.
Result<std::string> basename(const std::string& path, const std::optional<std::string>& ext);
bool is_absolute(const std::string& path);
// The base folder of `directory` (a number of BaseDirectory), joined with `path` when given.
Result<std::string> resolve_directory(long directory, const std::optional<std::string>& path,
                                      const BaseFolders& folders);

}  // namespace zorv::shell::paths
