#include "shell/updater_http.h"

#include "shell/curl_library.h"

namespace zorv::shell::updater {
namespace {

struct Transfer {
  const CurlApi* curl_api;
  std::string* body;
  const std::function<void(std::optional<std::uint64_t>)>* started;
  const std::function<void(std::size_t)>* chunk;
  CURL* curl;
  bool announced = false;
};

size_t on_data(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (!t->announced) {
    t->announced = true;
    curl_off_t length = -1;
    t->curl_api->easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (*t->started) (*t->started)(length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt);
  }
  t->body->append(data, n);
  if (*t->chunk) (*t->chunk)(n);
  return n;
}

class CurlDownloader : public Downloader {
 public:
  Result<std::string> get(const std::string& url, const std::function<void(std::optional<std::uint64_t>)>& started,
                          const std::function<void(std::size_t)>& chunk) override {
    auto loaded = curl_api();
    if (!loaded) return fail(loaded.error());
    const CurlApi& api = *loaded.value();
    CURL* curl = api.easy_init();
    if (!curl) return fail("the download could not start");
    std::string body;
    Transfer t{&api, &body, &started, &chunk, curl};
    api.easy_setopt(curl, CURLOPT_URL, url.c_str());
    api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api.easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    // Give up on a stalled transfer (under 1 byte/s for a minute) rather than on a slow one.
    api.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    api.easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_data);
    api.easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    const CURLcode code = api.easy_perform(curl);
    api.easy_cleanup(curl);
    if (code != CURLE_OK) return fail("download of " + url + " failed: " + api.easy_strerror(code));
    if (!t.announced && started) started(0);
    return body;
  }
};

}  // namespace

std::unique_ptr<Downloader> make_curl_downloader() { return std::make_unique<CurlDownloader>(); }

}  // namespace zorv::shell::updater
