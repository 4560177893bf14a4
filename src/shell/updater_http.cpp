#include "shell/updater_http.h"

#include <libsoup/soup.h>

namespace zorv::shell::updater {
namespace {

// libsoup takes only http and https addresses with a host, and complains on standard error
// about any other; an update server's address comes from the manifest, so it is checked first.
bool is_http_address(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr);
  if (!uri) return false;
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  const bool http = scheme && (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0);
  const bool ok = http && host && *host;
  g_uri_unref(uri);
  return ok;
}

// The web view already loads libsoup into the program (and TLS through GIO), so downloads use it
// too instead of a second HTTP stack with its own TLS libraries.
class SoupDownloader : public Downloader {
 public:
  Result<std::string> get(const std::string& url, const std::function<void(std::optional<std::uint64_t>)>& started,
                          const std::function<void(std::size_t)>& chunk) override {
    // One session per download, made on the calling thread: libsoup sends synchronously from the
    // thread that calls it. Redirects are followed (http and https only, as libsoup offers no
    // other). A connection or transfer that stalls for a minute is given up.
    SoupMessage* message = is_http_address(url) ? soup_message_new("GET", url.c_str()) : nullptr;
    if (!message) return fail("download of " + url + " failed: not an http or https address");
    SoupSession* session = soup_session_new_with_options("timeout", 60u, nullptr);
    Result<std::string> result = receive(session, message, url, started, chunk);
    g_object_unref(message);
    g_object_unref(session);
    return result;
  }

 private:
  static Result<std::string> receive(SoupSession* session, SoupMessage* message, const std::string& url,
                                     const std::function<void(std::optional<std::uint64_t>)>& started,
                                     const std::function<void(std::size_t)>& chunk) {
    GError* error = nullptr;
    GInputStream* stream = soup_session_send(session, message, nullptr, &error);
    if (!stream) return failure(url, error);
    const guint status = soup_message_get_status(message);
    if (!SOUP_STATUS_IS_SUCCESSFUL(status)) {
      g_object_unref(stream);
      const char* reason = soup_message_get_reason_phrase(message);
      return fail("download of " + url + " failed: HTTP " + std::to_string(status) +
                  (reason && *reason ? std::string(" ") + reason : std::string()));
    }
    SoupMessageHeaders* headers = soup_message_get_response_headers(message);
    if (started) {
      const bool announced = soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH;
      started(announced ? std::optional<std::uint64_t>(soup_message_headers_get_content_length(headers))
                        : std::nullopt);
    }
    std::string body;
    char buffer[64 * 1024];
    for (;;) {
      const gssize n = g_input_stream_read(stream, buffer, sizeof buffer, nullptr, &error);
      if (n < 0) {
        g_object_unref(stream);
        return failure(url, error);
      }
      if (n == 0) break;
      body.append(buffer, static_cast<std::size_t>(n));
      if (chunk) chunk(static_cast<std::size_t>(n));
    }
    g_object_unref(stream);
    return body;
  }

  static Failure failure(const std::string& url, GError* error) {
    std::string why = error ? error->message : "no reason given";
    g_clear_error(&error);
    return fail("download of " + url + " failed: " + why);
  }
};

}  // namespace

std::unique_ptr<Downloader> make_http_downloader() { return std::make_unique<SoupDownloader>(); }

}  // namespace zorv::shell::updater
