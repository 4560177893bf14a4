/*
 * Checks the updater's steps one by one without a network: ordering versions, reading a release
 * manifest, verifying a minisign signature and replacing the program file. The manifest tests
 * compare against an installed version of 0.1.35. The signature tests share the key and signature
 * constants below, which belong together: changing the package text or one constant alone breaks
 * the accepted cases. Only the last test touches the disk, in a directory of its own.
 */
#include "shell/updater.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "shell/base64.h"

namespace zorv::shell::updater {
namespace {

namespace fs = std::filesystem;

// Made with `minisign -G -W` and `minisign -S` (prehashed) / `minisign -S -l` (legacy).
const std::string kPackage = "zorv package v0.2.0\n";
const std::string kPubkey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgQTBGNTlCOTIzQ0Y3N0REQgpSV1RiZmZjOGtwdjFvS2s3WlRuMm9KSHNpYVdEeF"
    "NVc3dnWXRvdVFPemxHMk1UYnV2dVo1dmVwawo=";
const std::string kOtherPubkey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgQ0U4NjNEMEExQzUxRTRCRgpSV1MvNUZFY0NqMkd6cGRoa2dqbVQxcVdWNG9GYV"
    "pBcFdrd2pRYWJYN1VvUjBPaXJzSEsrcFNobAo=";
// Kept as plain text so that a test can alter its trusted comment; it goes through b64() before it
// is verified.
const std::string kSigFile =
    "untrusted comment: signature from minisign secret key\n"
    "RUTbffc8kpv1oMXMjirGel15xB4rCrOQOI+T3zzdlHtZ5kSP5Ba4i0Js5ye0kgeTVKY64alSjeqoZhQ/jtW+nRvk+LOaCRd5GQc=\n"
    "trusted comment: fixture\n"
    "JYjw9kHkJZm5ht2IU21cazN1CQ8wvuawelzYRk9+wvAhrzywtE0giff47IFLWbqoetfmrKV+BRF9Wm7fqpP8Bw==\n";
// Already base64, so it is passed to verify_signature() as it stands.
const std::string kLegacySig =
    "dW50cnVzdGVkIGNvbW1lbnQ6IHNpZ25hdHVyZSBmcm9tIG1pbmlzaWduIHNlY3JldCBrZXkKUldUYmZmYzhrcHYxb0YvcUZYYm04d2xHMlFkRzFZck"
    "pyNTB2a2hFcmNOOGFZbW80WmZOUlhXenVVZkQ4NXc2WXBVbkM3NGFsMXpzMjRhZG5qMC9oeUFsYTNZSkloVnlGa0FjPQp0cnVzdGVkIGNvbW1lbnQ6"
    "IHRpbWVzdGFtcDoxNzk4Njg1OTg5CWZpbGU6cGtnMgpSSW1ETThvMEpwNkMrbTNSVjZlVWZ2VWVxY2N1SUE3Nm15ditqM2F1Y1h2eTJQTWtlQnlmbG"
    "pDTXIvU21rRWdwSFR5M3VVMmNTYVkvT1FRcUZGMWJDdz09Cg==";

std::string b64(const std::string& text) {
  return base64_encode({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(Updater, VersionOrder) {
  struct Case {
    const char* a;
    const char* b;
    // 1 when `a` is newer, 0 when equal, -1 when older, and empty when a version cannot be parsed.
    std::optional<int> order;
  };
  const Case cases[] = {
      {"0.1.36", "0.1.35", 1},
      {"0.1.35", "0.1.35", 0},
      {"0.1.4", "0.1.35", -1},
      {"0.10.0", "0.9.9", 1},
      {"v0.2.0", "0.1.35", 1},
      {"0.2.0-beta.1", "0.2.0", -1},
      {"0.2.0-beta.2", "0.2.0-beta.10", -1},
      {"0.2.0-alpha", "0.2.0-1", 1},
      {"0.2.0-a", "0.2.0-a.1", -1},
      {"0.1.35+build7", "0.1.35", 0},
      {"0.2", "0.1.35", std::nullopt},
      {"0.01.0", "0.1.35", std::nullopt},
      {"x.y.z", "0.1.35", std::nullopt},
      {"0.2.0-", "0.1.35", std::nullopt},
  };
  // Numbers compare as numbers, so 0.1.4 is older than 0.1.35 and beta.2 older than beta.10. A
  // pre-release is older than its release, a word outranks a number, and a longer pre-release
  // outranks its own prefix. A leading "v" and build data do not count, while two parts, a leading
  // zero or an empty pre-release make the version invalid.
  for (const auto& c : cases) EXPECT_EQ(compare_versions(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

TEST(Updater, ManifestNewerRelease) {
  const std::string manifest = R"({"version":"0.2.0","notes":"Fixes","pub_date":"2026-12-01T00:00:00Z",
    "platforms":{"windows-x86_64":{"url":"https://x/a.exe","signature":"w"},
                 "linux-x86_64":{"url":"https://x/zorv-ai","signature":"s"}}})";
  auto result = parse_manifest(manifest, kPlatform, "0.1.35");
  ASSERT_TRUE(result) << result.error();
  // Two layers are unpacked: the result says the manifest was readable, and the optional inside it
  // says there is a newer release.
  const auto* release = &result.value();
  ASSERT_TRUE(*release);
  EXPECT_EQ((*release)->version, "0.2.0");
  EXPECT_EQ((*release)->notes, "Fixes");
  EXPECT_EQ((*release)->pub_date, "2026-12-01T00:00:00Z");
  EXPECT_EQ((*release)->url, "https://x/zorv-ai");
  EXPECT_EQ((*release)->signature, "s");
  // `raw` keeps the whole manifest, the entries of other platforms included.
  EXPECT_EQ((*release)->raw["platforms"]["windows-x86_64"]["url"], "https://x/a.exe");
}

TEST(Updater, ManifestCurrentOrOlderIsNoUpdate) {
  // The last one counts as older, since a release candidate comes before its release.
  for (const char* version : {"0.1.35", "0.1.34", "0.1.35-rc.1"}) {
    // Not newer: no platform entry is needed, so a manifest for other systems is fine.
    auto result =
        parse_manifest(std::string(R"({"version":")") + version + R"(","platforms":{}})", kPlatform, "0.1.35");
    ASSERT_TRUE(result) << version << ": " << result.error();
    EXPECT_FALSE(result.value()) << version;
  }
}

TEST(Updater, ManifestErrors) {
  // An unusable version is an error, not "no update". The last three offer 0.2.0, which is newer
  // than 0.1.35, so the platform's entry is needed: it is absent, lacks its signature, or has a
  // number as its url.
  const char* bad[] = {
      "not json",
      "[]",
      R"({"platforms":{}})",
      R"({"version":"soon"})",
      R"({"version":"0.2.0","platforms":{"windows-x86_64":{"url":"u","signature":"s"}}})",
      R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":"u"}}})",
      R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":5,"signature":"s"}}})",
  };
  for (const char* manifest : bad) EXPECT_FALSE(parse_manifest(manifest, kPlatform, "0.1.35")) << manifest;
}

TEST(Updater, SignatureChecks) {
  EXPECT_TRUE(verify_signature(kPackage, b64(kSigFile), kPubkey).ok());
  EXPECT_TRUE(verify_signature(kPackage, kLegacySig, kPubkey).ok());

  std::string forged_comment = kSigFile;
  // Seven characters replace seven, so the file keeps its shape and only the signature over the
  // trusted comment can catch the change.
  forged_comment.replace(forged_comment.find("fixture"), 7, "fixturX");
  struct Case {
    std::string data, sig, key;
  };
  // Each row spoils one input of an accepted call. The last key is valid base64 of a two-line key
  // file, but its key line is far too short to hold a key.
  const Case refused[] = {
      {"zorv package v0.2.1\n", b64(kSigFile), kPubkey},  // the package was changed
      {kPackage, b64(kSigFile), kOtherPubkey},            // another key
      {kPackage, b64(forged_comment), kPubkey},           // the trusted comment was changed
      {kPackage, "bm90IGEgc2lnbmF0dXJl", kPubkey},        // "not a signature"
      {kPackage, "%%%", kPubkey},
      {kPackage, b64(kSigFile), "%%%"},
      {kPackage, b64(kSigFile), b64("untrusted comment: x\nRWQ=\n")},
  };
  for (const auto& c : refused) EXPECT_FALSE(verify_signature(c.data, c.sig, c.key)) << c.sig;
}

TEST(Updater, ReplaceFileKeepsModeAndLeavesNoTemp) {
  // The process id keeps test runs at the same time apart.
  const fs::path dir = fs::temp_directory_path() / ("zorv-upd-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path target = dir / "zorv-ai";
  { std::ofstream(target) << "old"; }
  ::chmod(target.c_str(), 0750);
  ASSERT_TRUE(replace_file(target.string(), "new program").ok());
  // Opened after the replacement, so it reads what the path now names.
  std::ifstream in(target);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "new program");
  struct stat info {};
  ::stat(target.c_str(), &info);
  // The mask drops the file type bits. A stream creates files without execute permission, so 0750
  // can only come from carrying over the old file's mode.
  EXPECT_EQ(info.st_mode & 07777, 0750u);
  // The target must be the only entry left; a forgotten temporary file would make it 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  EXPECT_FALSE(replace_file((dir / "missing-dir" / "x").string(), "data"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zorv::shell::updater
