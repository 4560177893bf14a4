#pragma once
// The settings-store plugin: JSON key-value files in the application's data folder, kept in
// memory while the page runs and written back after a quiet period ("autoSave") or on request.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/result.h"

namespace zorv::shell {

// Runs `task` once after `ms` milliseconds on the thread that owns the registry.
using DelayScheduler = std::function<void(int ms, std::function<void()> task)>;

class StoreRegistry {
 public:
  StoreRegistry(std::filesystem::path folder, DelayScheduler schedule);

  // Opens (or returns the already open) store for a file name relative to the folder. `auto_save_ms`
  // < 0 switches automatic saving off. Answers the resource id.
  Result<long> load(const std::string& path, const nlohmann::json& defaults, int auto_save_ms);

  // Each fails when the resource id is unknown.
  Result<nlohmann::json> get(long rid, const std::string& key) const;  // [value, exists]
  Result<void> set(long rid, const std::string& key, nlohmann::json value);
  Result<nlohmann::json> has(long rid, const std::string& key) const;
  Result<nlohmann::json> remove(long rid, const std::string& key);
  Result<void> clear(long rid);
  Result<void> reset(long rid);
  Result<nlohmann::json> keys(long rid) const;
  Result<nlohmann::json> values(long rid) const;
  Result<nlohmann::json> entries(long rid) const;
  Result<nlohmann::json> length(long rid) const;
  Result<void> reload(long rid);
  Result<void> save(long rid);
  Result<nlohmann::json> get_store(const std::string& path) const;  // rid or null

  const std::filesystem::path& folder() const { return folder_; }

  // Drops a resource (the page closed it); unsaved changes are written first.
  bool close(long rid);
  // Writes every store with unsaved changes (at quit).
  void flush_all();

 private:
  struct Store {
    std::filesystem::path file;
    nlohmann::json defaults;
    nlohmann::json data;
    int auto_save_ms = -1;
    unsigned long generation = 0;  // raised by every change; a pending save runs only for the latest
    bool dirty = false;
  };
  Store* find(long rid);
  const Store* find(long rid) const;
  void changed(long rid);
  Result<void> write(Store& store);

  std::filesystem::path folder_;
  DelayScheduler schedule_;
  std::map<long, std::shared_ptr<Store>> stores_;
  std::map<std::string, long> by_path_;
  long next_rid_ = 1;
};

// A store path must stay inside the folder: relative, and without ".." or empty components.
bool is_safe_store_path(const std::string& path);
// A safe path whose file (and its temporary "<name>.tmp") the system can create under `folder`.
Result<void> check_store_path(const std::filesystem::path& folder, const std::string& path);

}  // namespace zorv::shell
