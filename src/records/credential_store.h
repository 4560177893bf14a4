#pragma once
// What the secret store needs of the operating system's credential store: one entry per
// (service, user) pair that can be read, set and deleted, with "no entry" kept apart from
// every other failure (a locked keyring or a missing service is an error, never "no entry").
#include <memory>
#include <optional>
#include <string>

#include "shell/result.h"

namespace zorv::records {

// Each fails with the store's own description.
class CredentialEntry {
 public:
  virtual ~CredentialEntry() = default;
  // The password, or nullopt when there is no entry.
  virtual Result<std::optional<std::string>> read_password() = 0;
  // Creates or replaces the entry.
  virtual Result<void> set_password(const std::string& text) = 0;
  // An entry that is not there counts as deleted.
  virtual Result<void> delete_credential() = 0;
};

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  // The entry for (service, user); fails when the store is unusable.
  virtual Result<std::unique_ptr<CredentialEntry>> open(const std::string& service, const std::string& user) = 0;
};

}  // namespace zorv::records
