// What the update server sends: the release manifest, the package and its minisign signature.
// The manifest is read without throwing and offers only newer versions; no signature made by
// anyone but the holder of the deployment's key is ever accepted.
//   input: MANIFEST \0 SIGNATURE FILE \0 PACKAGE
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "shell/base64.h"
#include "shell/updater.h"

using namespace zorv;
namespace updater = shell::updater;

namespace {

const std::string& deployment_pubkey() {
  static const std::string key = [] {
    std::ifstream in(ZORV_DEPLOYMENT_JSON);
    return nlohmann::json::parse(in).at("updaterPubkey").get<std::string>();
  }();
  return key;
}

std::string base64_of(std::string_view bytes) {
  return base64_encode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [manifest, rest] = fuzz::split_at(fuzz::as_text(data, size), '\0');
  const auto [signature, package] = fuzz::split_at(rest, '\0');

  const auto parsed = updater::parse_manifest(std::string(manifest), updater::kPlatform, "0.1.35");
  if (parsed && parsed.value()) {
    fuzz::check(updater::compare_versions(parsed.value()->version, "0.1.35").value_or(0) > 0,
                "an update that is not newer");
  }
  const auto verdict = updater::verify_signature(std::string(package), base64_of(signature), deployment_pubkey());
  fuzz::check(!verdict, "a forged signature was accepted");
  return 0;
}
