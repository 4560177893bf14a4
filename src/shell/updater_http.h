#pragma once
// Downloads for the updater, behind a small interface so the plugin logic can be driven by a fake.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/result.h"

namespace zorv::shell::updater {

class Downloader {
 public:
  virtual ~Downloader() = default;
  // `started` gets the announced length (nullopt when the server gave none), `chunk` each
  // received piece's size. Answers the whole body.
  virtual Result<std::string> get(const std::string& url,
                                  const std::function<void(std::optional<std::uint64_t>)>& started = {},
                                  const std::function<void(std::size_t)>& chunk = {}) = 0;
};

std::unique_ptr<Downloader> make_http_downloader();

}  // namespace zorv::shell::updater
