#include "shell/asset_prefetch.h"

namespace zorv::shell {

AssetPrefetch::AssetPrefetch(const AssetTable& table)
    : worker_([this, &table] {
        for (const std::string& key : table.keys())
          if (auto asset = table.load(key)) unpacked_.emplace(key, std::move(*asset));
      }) {}

AssetPrefetch::~AssetPrefetch() { finish(); }

void AssetPrefetch::finish() {
  // Started long before the first request; joining waits only if it has not finished yet.
  if (worker_.joinable()) worker_.join();
}

std::optional<std::pair<std::string, std::string>> AssetPrefetch::take(const std::string& key) {
  finish();
  auto it = unpacked_.find(key);
  if (it == unpacked_.end()) return std::nullopt;
  auto asset = std::move(it->second);
  unpacked_.erase(it);
  return asset;
}

}  // namespace zorv::shell
