#pragma once
// What the secret store needs of the operating system's credential store: one entry per
// (service, user) pair that can be read, set and deleted, with "no entry" kept apart from
// every other failure (a locked keyring or a missing service is an error, never "no entry").
#include <memory>
#include <string>

namespace zorv::records {

struct CredentialOutcome {
  enum class Kind { Ok, NoEntry, Error };
  Kind kind = Kind::Ok;
  std::string text;  // the password for a successful read; the store's description for Error

  static CredentialOutcome ok(std::string value = {}) { return {Kind::Ok, std::move(value)}; }
  static CredentialOutcome no_entry() { return {Kind::NoEntry, {}}; }
  static CredentialOutcome error(std::string description) { return {Kind::Error, std::move(description)}; }
};

class CredentialEntry {
 public:
  virtual ~CredentialEntry() = default;
  virtual CredentialOutcome read_password() = 0;
  // Creates or replaces the entry.
  virtual CredentialOutcome set_password(const std::string& text) = 0;
  virtual CredentialOutcome delete_credential() = 0;
};

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  // The entry for (service, user), or nullptr with `error` set when the store is unusable.
  virtual std::unique_ptr<CredentialEntry> open(const std::string& service, const std::string& user,
                                                std::string& error) = 0;
};

}  // namespace zorv::records
