#include "shell/updater_http.h"

#include <curl/curl.h>

#include <mutex>

namespace zorv::shell::updater {
namespace {

struct Transfer {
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
    curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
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
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) return fail("the download could not start");
    std::string body;
    Transfer t{&body, &started, &chunk, curl};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    // Give up on a stalled transfer (under 1 byte/s for a minute) rather than on a slow one.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_data);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) return fail("download of " + url + " failed: " + curl_easy_strerror(code));
    if (!t.announced && started) started(0);
    return body;
  }
};

}  // namespace

std::unique_ptr<Downloader> make_curl_downloader() { return std::make_unique<CurlDownloader>(); }

}  // namespace zorv::shell::updater
