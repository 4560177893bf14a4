#pragma once
// The credential store on Linux: the freedesktop Secret Service (gnome-keyring, KWallet, ...)
// through libsecret. One item per (service, user), found by our own schema's attributes.
#include "records/credential_store.h"

namespace zorv::records {

class SecretServiceStore final : public CredentialStore {
 public:
  // Connects to the Secret Service on the session bus; fails when the bus or the service is missing.
  Result<std::unique_ptr<CredentialEntry>> open(const std::string& service, const std::string& user) override;
};

}  // namespace zorv::records
