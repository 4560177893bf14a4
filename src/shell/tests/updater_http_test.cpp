// The updater's downloader against a real HTTP server on the loopback (libsoup's own server,
// running on a thread of its own).
#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "shell/updater_http.h"

namespace zorv::shell::updater {
namespace {

// At 200 * 1024 = 204800 bytes it arrives in pieces. Its static lifetime lets the server send it
// by pointer without a copy.
const std::string kBody(200 * 1024, 'x');  // more than one read

// Runs on the server's thread. It is installed without a path, so every request comes here, and a
// path that no branch names, such as "/gone", ends as a 404.
void answer(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer) {
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
  const std::string p = path;
  if (p == "/sized") {
    soup_server_message_set_response(message, "application/octet-stream", SOUP_MEMORY_STATIC, kBody.data(),
                                     kBody.size());
    soup_server_message_set_status(message, 200, nullptr);
  } else if (p == "/chunked") {
    // Chunked encoding replaces the Content-Length header, so the client cannot know the size
    // before the body ends.
    soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
    SoupMessageBody* body = soup_server_message_get_response_body(message);
    soup_message_body_append(body, SOUP_MEMORY_STATIC, kBody.data(), kBody.size());
    soup_message_body_complete(body);
    soup_server_message_set_status(message, 200, nullptr);
  } else if (p == "/moved") {
    // The client resolves "/sized" against the address it asked for and comes back here with a
    // second request.
    soup_server_message_set_redirect(message, 302, "/sized");
  } else if (p == "/empty") {
    soup_server_message_set_status(message, 200, nullptr);
  } else {
    soup_server_message_set_status(message, 404, nullptr);
  }
}

class LoopbackServer {
 public:
  LoopbackServer() {
    context_ = g_main_context_new();
    loop_ = g_main_loop_new(context_, FALSE);
    // The server attaches its sources to the thread-default context, so context_ must be pushed
    // before the server is created and listens.
    g_main_context_push_thread_default(context_);
    server_ = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(server_, nullptr, answer, nullptr, nullptr);
    GError* error = nullptr;
    // Port 0 lets the system pick a free port, so test runs side by side do not collide; the
    // chosen port is read back from the server's URI below.
    soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error);
    g_main_context_pop_thread_default(context_);
    if (error) {
      ADD_FAILURE() << error->message;
      g_error_free(error);
    }
    GSList* uris = soup_server_get_uris(server_);
    if (uris) port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    // Started last, once the server listens and port_ is set. From here until the join, the loop
    // runs on this thread alone.
    thread_ = std::thread([this] {
      g_main_context_push_thread_default(context_);
      g_main_loop_run(loop_);
      g_main_context_pop_thread_default(context_);
    });
  }
  ~LoopbackServer() {
    // The quit is queued on context_ and so runs inside the loop. Called directly, it could come
    // before g_main_loop_run() and be lost, and the join would then wait for good.
    g_main_context_invoke(
        context_,
        [](gpointer loop) {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        loop_);
    // The thread uses the loop and the context until it ends, so it is joined before they are
    // released.
    thread_.join();
    g_object_unref(server_);
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  GMainContext* context_;
  GMainLoop* loop_;
  SoupServer* server_;
  int port_ = 0;
  std::thread thread_;
};

struct Seen {
  int starts = 0;
  // Empty both before a start and when the server announces no length; `starts` tells the two
  // apart.
  std::optional<std::uint64_t> length;
  std::vector<std::size_t> chunks;
};

// Both callbacks write into `seen` by reference, and the temporary downloader lives until get()
// has returned.
Result<std::string> download(const std::string& url, Seen& seen) {
  return make_http_downloader()->get(
      url,
      [&](std::optional<std::uint64_t> length) {
        ++seen.starts;
        seen.length = length;
      },
      [&](std::size_t n) { seen.chunks.push_back(n); });
}

TEST(UpdaterHttp, DownloadsTheBodyAndReportsItsLengthAndPieces) {
  LoopbackServer server;
  struct Case {
    const char* path;
    std::optional<std::uint64_t> length;
    std::size_t size;
  } cases[] = {
      {"/sized", kBody.size(), kBody.size()},
      {"/chunked", std::nullopt, kBody.size()},  // no length announced
      {"/moved", kBody.size(), kBody.size()},    // a redirect is followed
      {"/empty", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Seen seen;
    auto body = download(server.url(c.path), seen);
    ASSERT_TRUE(body) << body.error();
    EXPECT_EQ(body.value().size(), c.size);
    // Also 1 for "/moved": the redirect answer itself must not count as a start.
    EXPECT_EQ(seen.starts, 1);
    EXPECT_EQ(seen.length, c.length);
    // Only the sum is checked, because how the body splits into reads varies from run to run.
    EXPECT_EQ(std::accumulate(seen.chunks.begin(), seen.chunks.end(), std::size_t{0}), c.size);
  }
}

TEST(UpdaterHttp, AnErrorStatusOrNoServerIsAFailureNamingTheAddress) {
  LoopbackServer server;
  // Shared by all the failures below, so one start reported by any of them would show in the final
  // check.
  Seen seen;
  auto missing = download(server.url("/gone"), seen);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "download of " + server.url("/gone") + " failed: HTTP 404 Not Found");
  EXPECT_EQ(seen.starts, 0);

  auto refused = download("http://127.0.0.1:1/manifest.json", seen);
  ASSERT_FALSE(refused);
  // The reason after the prefix depends on the system, so only the prefix is compared; rfind()
  // with position 0 matches at the start or not at all.
  EXPECT_EQ(refused.error().rfind("download of http://127.0.0.1:1/manifest.json failed: ", 0), 0u) << refused.error();

  // Another scheme, a missing host and plain text all get the same message.
  for (const char* other : {"file:///etc/passwd", "ftp://127.0.0.1/x", "http://", "not an address"}) {
    auto refused_address = download(other, seen);
    ASSERT_FALSE(refused_address) << other;
    EXPECT_EQ(refused_address.error(), std::string("download of ") + other + " failed: not an http or https address");
  }
  EXPECT_EQ(seen.starts, 0);
}

}  // namespace
}  // namespace zorv::shell::updater
