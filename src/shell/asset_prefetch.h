#pragma once
// The page's files unpacked on a thread of their own as soon as the program starts, while the web
// view is still being set up: unpacking the page's script takes ~7 ms, which the first load would
// otherwise wait for on the main thread before the style sheet's request is even answered.
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "shell/assets.h"

namespace zorv::shell {

class AssetPrefetch {
 public:
  // Starts unpacking every asset of `table`, which must outlive this object.
  explicit AssetPrefetch(const AssetTable& table);
  ~AssetPrefetch();
  AssetPrefetch(const AssetPrefetch&) = delete;
  AssetPrefetch& operator=(const AssetPrefetch&) = delete;

  // The unpacked bytes and MIME type of `key`, once: a later request (a reload) unpacks it
  // again through the table, so nothing stays in memory after the first load. Main thread only.
  std::optional<std::pair<std::string, std::string>> take(const std::string& key);

 private:
  void finish();

  std::map<std::string, std::pair<std::string, std::string>> unpacked_;
  std::thread worker_;
};

}  // namespace zorv::shell
