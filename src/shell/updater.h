#pragma once
// Self-update logic that needs no network: the release manifest, version order, minisign
// signatures and the atomic replacement of the running program.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/result.h"

namespace zorv::shell::updater {

inline constexpr const char* kPlatform = "linux-x86_64";

struct Release {
  std::string version;
  std::string notes;
  std::string pub_date;
  std::string url;
  std::string signature;  // base64 of the whole ".minisig" file
  nlohmann::json raw;     // the manifest as received
};

// Orders two semantic versions ("1.2.3", "v1.2.3-beta.1+build"); nullopt when either is not one.
std::optional<int> compare_versions(const std::string& a, const std::string& b);

// Reads the manifest; answers nullopt when its version is not newer than `current`, else the
// release for `platform`. Fails when the manifest is unusable.
Result<std::optional<Release>> parse_manifest(const std::string& text, const std::string& platform,
                                              const std::string& current);

// Checks `data` against a minisign signature; both texts are base64 of the minisign files, as
// the manifest and the configuration carry them. Fails with why the package is not trusted.
Result<void> verify_signature(const std::string& data, const std::string& signature_b64, const std::string& pubkey_b64);

// Writes `data` beside `target`, flushes it to disk and renames it over `target`, so the
// program file is either the old one or the new one, never half written.
Result<void> replace_file(const std::string& target, const std::string& data);

// The updates the page holds handles to: each check that found one gets a new id.
class PendingUpdates {
 public:
  long add(Release release);
  std::optional<Release> get(long id) const;
  // Verified package bytes from "download", kept for a later "install".
  void set_package(long id, std::string bytes);
  std::optional<std::string> package(long id) const;

 private:
  mutable std::mutex mutex_;
  std::map<long, Release> releases_;
  std::map<long, std::string> packages_;
  long next_ = 1;
};

}  // namespace zorv::shell::updater
