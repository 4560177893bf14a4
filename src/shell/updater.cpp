/*
 * Decides whether a manifest offers a newer release, checks the downloaded package against its
 * signature and puts it in place of the program. parse_manifest relies on compare_versions and
 * hands on the signature text that verify_signature later needs. replace_file checks no signature
 * itself, so verify_signature must have succeeded on the same bytes first. PendingUpdates keeps
 * releases and package bytes between these steps, under ids and behind one mutex. Expected
 * failures come back as a Result or an empty optional.
 */
#include "shell/updater.h"

#include "shell/file_io.h"
#include "shell/lazy_library.h"

#include <sodium.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

namespace zorv::shell::updater {
namespace {

// Opened when an update's signature is first checked, not at start-up.
LazyLibrary& sodium_library() {
  static LazyLibrary library("libsodium.so.23");
  return library;
}
#define SODIUM(name) ZORV_LAZY(sodium_library, name)

using nlohmann::json;

// An empty pre marks a full release, which compare_versions ranks above any pre-release with the
// same three numbers.
struct Version {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::vector<std::string> pre;  // dot-separated pre-release identifiers; build metadata is ignored
};

bool numeric(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// Accepts "0" and "10" but not "01" or an empty string. A value too large for 64 bits makes
// from_chars report an error, so it is refused instead of wrapping.
std::optional<std::uint64_t> number(std::string_view s) {
  if (!numeric(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Yields at least one part and keeps empty ones: "1..2" gives "1", "" and "2", which lets the
// callers reject it. The parts are views into the caller's text and must not outlive it.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto at = s.find(sep);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

std::optional<Version> parse_version(std::string_view s) {
  if (!s.empty() && s[0] == 'v') s.remove_prefix(1);
  // Build metadata goes first because it may itself contain a hyphen: in "1.2.3+a-b" the dash must
  // not start a pre-release.
  if (auto plus = s.find('+'); plus != std::string_view::npos) s = s.substr(0, plus);
  Version v;
  // Only the first dash separates, so "1.2.3-rc-1" has the single identifier "rc-1".
  if (auto dash = s.find('-'); dash != std::string_view::npos) {
    for (auto id : split(s.substr(dash + 1), '.')) {
      if (id.empty()) return std::nullopt;
      v.pre.emplace_back(id);
    }
    s = s.substr(0, dash);
  }
  auto core = split(s, '.');
  if (core.size() != 3) return std::nullopt;
  auto a = number(core[0]), b = number(core[1]), c = number(core[2]);
  if (!a || !b || !c) return std::nullopt;
  v.major = *a, v.minor = *b, v.patch = *c;
  return v;
}

int compare_identifier(const std::string& a, const std::string& b) {
  const bool na = numeric(a), nb = numeric(b);
  if (na && nb) {
    // Compares digit strings without converting them, so their length cannot overflow anything.
    // Without leading zeros the longer one is the larger: "9" sorts before "10" because 1 < 2, and
    // equal lengths compare as text.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0;
  }
  if (na != nb) return na ? -1 : 1;  // numeric identifiers sort before alphanumeric ones
  return a.compare(b) < 0 ? -1 : a.compare(b) > 0;
}

// Needs the sodium library, which verify_signature opens before its first call here. Decoded data
// is never longer than its base64 text, so the text's size is room enough until the resize. Blanks
// and line ends are skipped; other stray characters make the decoding fail.
std::optional<std::string> decode_base64(std::string_view text) {
  std::string out(text.size(), '\0');
  size_t length = 0;
  if (SODIUM(sodium_base642bin)(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                                " \r\n\t", &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::nullopt;
  out.resize(length);
  return out;
}

// Empty lines are dropped and a trailing carriage return is cut, so the indexes used in
// verify_signature count only lines with content.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::optional<int> compare_versions(const std::string& a, const std::string& b) {
  auto x = parse_version(a), y = parse_version(b);
  if (!x || !y) return std::nullopt;
  if (x->major != y->major) return x->major < y->major ? -1 : 1;
  if (x->minor != y->minor) return x->minor < y->minor ? -1 : 1;
  if (x->patch != y->patch) return x->patch < y->patch ? -1 : 1;
  // A release sorts after its pre-releases.
  if (x->pre.empty() != y->pre.empty()) return x->pre.empty() ? 1 : -1;
  for (size_t i = 0; i < x->pre.size() && i < y->pre.size(); ++i)
    if (int c = compare_identifier(x->pre[i], y->pre[i])) return c;
  // All shared identifiers were equal, so the shorter list sorts first: "1.0.0-beta" comes before
  // "1.0.0-beta.1".
  if (x->pre.size() != y->pre.size()) return x->pre.size() < y->pre.size() ? -1 : 1;
  return 0;
}

Result<std::optional<Release>> parse_manifest(const std::string& text, const std::string& platform,
                                              const std::string& current) {
  // With exceptions turned off, malformed text gives a discarded value, which the next line turns
  // into a failure.
  json raw = json::parse(text, nullptr, false);
  if (raw.is_discarded() || !raw.is_object()) return fail("the update manifest is not a JSON object");
  if (!raw.contains("version") || !raw["version"].is_string()) return fail("the update manifest has no version");
  Release release;
  release.version = raw["version"].get<std::string>();
  auto order = compare_versions(release.version, current);
  if (!order) return fail("the update manifest's version \"" + release.version + "\" is not a semantic version");
  // An equal or older version is a success with no release. This comes before the platform lookup,
  // so an up-to-date program does not fail on a manifest that lacks its platform.
  if (*order <= 0) return std::optional<Release>();
  if (raw.contains("notes") && raw["notes"].is_string()) release.notes = raw["notes"].get<std::string>();
  if (raw.contains("pub_date") && raw["pub_date"].is_string()) release.pub_date = raw["pub_date"].get<std::string>();
  // Points into raw, so the url and signature must be copied out before raw is moved into the
  // release.
  const json* entry = nullptr;
  if (raw.contains("platforms") && raw["platforms"].is_object() && raw["platforms"].contains(platform))
    entry = &raw["platforms"][platform];
  if (!entry || !entry->is_object()) return fail("the update manifest has no release for platform " + platform);
  if (!entry->contains("url") || !(*entry)["url"].is_string() || !entry->contains("signature") ||
      !(*entry)["signature"].is_string())
    return fail("the update manifest's release for " + platform + " lacks a url or a signature");
  release.url = (*entry)["url"].get<std::string>();
  release.signature = (*entry)["signature"].get<std::string>();
  release.raw = std::move(raw);
  return std::optional<Release>(std::move(release));
}

Result<void> verify_signature(const std::string& data, const std::string& signature_b64,
                              const std::string& pubkey_b64) {
  if (auto opened = sodium_library().open(); !opened) return fail(opened.error());
  // sodium_init returns 1 when it has already run, so only a negative result is a failure.
  if (SODIUM(sodium_init)() < 0) return fail("the signature library could not start");
  auto key_file = decode_base64(pubkey_b64);
  if (!key_file) return fail("the update public key is not valid base64");
  auto key_lines = lines_of(*key_file);
  // The key is the last line with content, so a key file is accepted with or without its comment
  // line above.
  auto key = key_lines.empty() ? std::nullopt : decode_base64(key_lines.back());
  // 42 bytes are 2 for the algorithm, 8 for the key id and 32 for the Ed25519 public key.
  if (!key || key->size() != 42 || key->compare(0, 2, "Ed") != 0)
    return fail("the update public key is not a minisign key");

  auto sig_file = decode_base64(signature_b64);
  if (!sig_file) return fail("the update signature is not valid base64");
  auto sig_lines = lines_of(*sig_file);
  // The four lines are an untrusted comment, the signature, the trusted comment and the global
  // signature. The first is never looked at.
  if (sig_lines.size() < 4) return fail("the update signature is not a minisign signature");
  auto sig = decode_base64(sig_lines[1]);
  auto global = decode_base64(sig_lines[3]);
  static constexpr std::string_view trusted_prefix = "trusted comment: ";
  // 74 bytes are 2 for the algorithm, 8 for the key id and 64 for the signature itself.
  if (!sig || sig->size() != 74 || !global || global->size() != crypto_sign_BYTES ||
      !std::string_view(sig_lines[2]).starts_with(trusted_prefix))
    return fail("the update signature is not a minisign signature");
  const std::string algorithm = sig->substr(0, 2);
  if (algorithm != "ED" && algorithm != "Ed") return fail("the update signature uses an unknown algorithm");
  // Compares the 8-byte key ids at offset 2. This only gives a clearer error early; the proof is
  // in the two signature checks below.
  if (sig->compare(2, 8, *key, 2, 8) != 0) return fail("the update was signed with a different key");

  const auto* public_key = reinterpret_cast<const unsigned char*>(key->data() + 10);
  const auto* signature = reinterpret_cast<const unsigned char*>(sig->data() + 10);
  std::string message = data;
  // "ED" signs the 64-byte BLAKE2b hash of the package, "Ed" the package itself. Hashing with
  // another length would make every "ED" signature fail.
  if (algorithm == "ED") {
    unsigned char hash[crypto_generichash_BYTES_MAX];
    SODIUM(crypto_generichash)
    (hash, sizeof hash, reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr, 0);
    message.assign(reinterpret_cast<const char*>(hash), sizeof hash);
  }
  if (SODIUM(crypto_sign_verify_detached)(signature, reinterpret_cast<const unsigned char*>(message.data()),
                                          message.size(), public_key) != 0)
    return fail("the update's signature does not match: the package was not installed");
  // The trusted comment is signed too, together with the signature.
  std::string signed_comment = sig->substr(10) + sig_lines[2].substr(trusted_prefix.size());
  // The signed text is the 64 signature bytes followed by the comment without its prefix, which
  // ties the comment to this one signature.
  if (SODIUM(crypto_sign_verify_detached)(reinterpret_cast<const unsigned char*>(global->data()),
                                          reinterpret_cast<const unsigned char*>(signed_comment.data()),
                                          signed_comment.size(), public_key) != 0)
    return fail("the update signature's trusted comment does not match: the package was not installed");
  return {};
}

Result<void> replace_file(const std::string& target, const std::string& data) {
  if (auto replaced = replace_file_durably(target, data); !replaced)
    return fail("cannot install the update over " + target + ": " + replaced.error());
  return {};
}

// Ids start at 1 and are not reused, so adding the same release twice gives two handles.
long PendingUpdates::add(Release release) {
  std::lock_guard lock(mutex_);
  const long id = next_++;
  releases_.emplace(id, std::move(release));
  return id;
}

std::optional<Release> PendingUpdates::get(long id) const {
  std::lock_guard lock(mutex_);
  auto it = releases_.find(id);
  if (it == releases_.end()) return std::nullopt;
  // Returns a copy made under the lock, so the caller can use it while other threads add entries.
  return it->second;
}

void PendingUpdates::set_package(long id, std::string bytes) {
  std::lock_guard lock(mutex_);
  // A second package for the same id replaces the first.
  packages_[id] = std::move(bytes);
}

// Empty until set_package has run for this id, which differs from a stored package of zero bytes.
// The bytes are copied, so the stored package remains for another call.
std::optional<std::string> PendingUpdates::package(long id) const {
  std::lock_guard lock(mutex_);
  auto it = packages_.find(id);
  if (it == packages_.end()) return std::nullopt;
  return it->second;
}

}  // namespace zorv::shell::updater
