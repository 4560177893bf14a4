// libcurl is opened by the first download, not by starting the program.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "shell/curl_library.h"
#include "shell/updater_http.h"

namespace zorv::shell::updater {
namespace {

bool libcurl_mapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libcurl") != std::string::npos) return true;
  return false;
}

// ctest runs every test in a process of its own, so nothing has downloaded before this one.
TEST(CurlLibrary, TheFirstDownloadOpensLibcurl) {
  EXPECT_FALSE(libcurl_mapped());
  auto downloader = make_curl_downloader();
  EXPECT_FALSE(libcurl_mapped());
  // Port 1 on the loopback refuses at once: the transfer runs and fails, with curl's reason.
  auto body = downloader->get("http://127.0.0.1:1/manifest.json");
  ASSERT_FALSE(body);
  EXPECT_NE(body.error().find("download of http://127.0.0.1:1/manifest.json failed: "), std::string::npos)
      << body.error();
  EXPECT_TRUE(libcurl_mapped());
}

TEST(CurlLibrary, AMissingLibraryIsNamed) {
  auto api = curl_api_from("libcurl-absent.so.4");
  ASSERT_FALSE(api);
  EXPECT_NE(api.error().find("libcurl could not be loaded"), std::string::npos) << api.error();
  EXPECT_NE(api.error().find("libcurl-absent.so.4"), std::string::npos) << api.error();
}

}  // namespace
}  // namespace zorv::shell::updater
