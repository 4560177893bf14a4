/*
 * Checks a secret's name against a fixed list, then opens the matching entry in the credential
 * store and reads, writes or deletes it. get and set take their steps in the same order: name
 * check first, so a refused name never reaches the store, then open, then one operation on the
 * entry. A failing step returns at once, with a prefix that tells which step it was.
 */
#include "records/secret_store.h"

#include "shell/utf8.h"

#include <array>

namespace zorv::records {
namespace {

constexpr std::array<std::string_view, 6> kSecretNames = {"groq",     "gemini",      "openai",
                                                          "deepseek", "siliconflow", "zorv_session"};

Result<std::unique_ptr<CredentialEntry>> open_entry(CredentialStore& store, const std::string& name) {
  auto entry = store.open(kSecretService, name);
  if (!entry) return fail("Keyring error: " + entry.error());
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
  // Without any content begin is still value.size() and end is 0, so the result is empty. For "
  // sk\n" begin is 2 and end is 4, which gives "sk".
  return begin < end ? value.substr(begin, end - begin) : std::string_view{};
}

CommandResult SecretStore::get(const std::string& name) {
  if (!is_secret_name(name)) return fail("Unknown secret name: " + name);
  auto entry = open_entry(store_, name);
  if (!entry) return fail(entry.error());
  auto read = entry.value()->read_password();
  if (!read) return fail("Keyring read error: " + read.error());
  // A missing entry is a success with null, so the caller can tell it from a failed read.
  if (!read.value()) return CommandResult(nullptr);
  return CommandResult(std::move(*read.value()));
}

CommandResult SecretStore::set(const std::string& name, const std::string& value) {
  if (!is_secret_name(name)) return fail("Unknown secret name: " + name);
  // A view into value, not a copy; it holds only as long as value does, hence the new string made
  // for set_password.
  const std::string_view trimmed = trim_white_space(value);
  auto entry = open_entry(store_, name);
  if (!entry) return fail(entry.error());
  if (!trimmed.empty()) {
    if (auto written = entry.value()->set_password(std::string(trimmed)); !written)
      return fail("Keyring write error: " + written.error());
    return CommandResult(nullptr);
  }
  if (auto deleted = entry.value()->delete_credential(); !deleted)
    return fail("Keyring delete error: " + deleted.error());
  return CommandResult(nullptr);
}

}  // namespace zorv::records
