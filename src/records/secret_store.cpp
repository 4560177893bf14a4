#include "records/secret_store.h"

#include "shell/utf8.h"

#include <array>

namespace zorv::records {
namespace {

constexpr std::array<std::string_view, 6> kSecretNames = {"groq",     "gemini",      "openai",
                                                          "deepseek", "siliconflow", "zorv_session"};

std::unique_ptr<CredentialEntry> open_entry(CredentialStore& store, const std::string& name,
                                            std::string& message) {
  std::string description;
  auto entry = store.open(kSecretService, name, description);
  if (!entry) message = "Keyring error: " + description;
  return entry;
}

}  // namespace

bool is_secret_name(std::string_view name) {
  for (std::string_view allowed : kSecretNames) {
    if (name == allowed) return true;
  }
  return false;
}

std::string_view trim_white_space(std::string_view value) {
  // Walk forward once, remembering where the first and the last non-space characters are.
  // Bytes that are not UTF-8 are taken one at a time and count as content.
  std::size_t begin = value.size();
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < value.size();) {
    std::size_t length = 1;
    const auto cp = decode_utf8_at(value, pos, length);
    if (!cp || !is_unicode_white_space(*cp)) {
      if (begin == value.size()) begin = pos;
      end = pos + length;
    }
    pos += cp ? length : 1;
  }
  return begin < end ? value.substr(begin, end - begin) : std::string_view{};
}

CommandResult SecretStore::get(const std::string& name) {
  if (!is_secret_name(name)) return fail("Unknown secret name: " + name);
  std::string message;
  auto entry = open_entry(store_, name, message);
  if (!entry) return fail(message);
  CredentialOutcome read = entry->read_password();
  switch (read.kind) {
    case CredentialOutcome::Kind::Ok: return CommandResult(std::move(read.text));
    case CredentialOutcome::Kind::NoEntry: return CommandResult(nullptr);
    case CredentialOutcome::Kind::Error: break;
  }
  return fail("Keyring read error: " + read.text);
}

CommandResult SecretStore::set(const std::string& name, const std::string& value) {
  if (!is_secret_name(name)) return fail("Unknown secret name: " + name);
  const std::string_view trimmed = trim_white_space(value);
  std::string message;
  auto entry = open_entry(store_, name, message);
  if (!entry) return fail(message);
  if (!trimmed.empty()) {
    CredentialOutcome written = entry->set_password(std::string(trimmed));
    if (written.kind == CredentialOutcome::Kind::Error)
      return fail("Keyring write error: " + written.text);
    return CommandResult(nullptr);
  }
  CredentialOutcome deleted = entry->delete_credential();
  if (deleted.kind == CredentialOutcome::Kind::Error)
    return fail("Keyring delete error: " + deleted.text);
  return CommandResult(nullptr);
}

}  // namespace zorv::records
