#pragma once
// The page's files, stored Brotli-compressed inside the executable and served decompressed.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::shell {

struct Asset {
  std::string_view compressed;  // Brotli bytes
  std::string mime;
};

class AssetTable {
 public:
  void add(std::string key, Asset asset);

  // The key that serves `path`: the path as it is, then path + ".html", then path + "/index.html",
  // and finally "/index.html" (so routes the page invents itself still load the page).
  std::optional<std::string> resolve(std::string path) const;

  // Decompressed bytes and MIME type of a resolved key.
  std::optional<std::pair<std::string, std::string>> load(const std::string& key) const;

  size_t size() const { return assets_.size(); }
  std::vector<std::string> keys() const;

 private:
  std::map<std::string, Asset> assets_;
};

std::string mime_for_path(std::string_view path);

// The table linked into this executable at build time.
AssetTable embedded_assets();

}  // namespace zorv::shell
