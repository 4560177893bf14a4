#pragma once
// The page's secrets (provider API keys, the sign-in refresh token), kept only in the
// credential store under service "com.zorv.ai" and a fixed list of names.
#include "records/credential_store.h"
#include "shell/command_result.h"

#include <string>
#include <string_view>

namespace zorv::records {

inline constexpr const char* kSecretService = "com.zorv.ai";

// True for the names the page may use, compared byte for byte.
bool is_secret_name(std::string_view name);

// `value` without leading and trailing characters of the Unicode White_Space property.
std::string_view trim_white_space(std::string_view value);

class SecretStore {
 public:
  explicit SecretStore(CredentialStore& store) : store_(store) {}

  // Replies the stored text, or null when nothing is stored.
  CommandResult get(const std::string& name);
  // Stores the trimmed value; a value that trims to nothing deletes the entry.
  CommandResult set(const std::string& name, const std::string& value);

 private:
  CredentialStore& store_;
};

}  // namespace zorv::records
