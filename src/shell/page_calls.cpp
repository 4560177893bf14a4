#include "shell/page_calls.h"

#include <libsoup/soup.h>

#include <atomic>
#include <cstring>

#include "shell/command_result.h"

namespace zorv::shell {
namespace {

// Sent from any thread; WebKit's side of it is done on the main thread.
class CallReply : public Reply {
 public:
  CallReply(WebKitURISchemeRequest* request, App& app)
      : request_(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request))), app_(app) {}
  ~CallReply() override {
    if (!sent_.exchange(true)) answer(fail("the command ended without a reply"));
    // The request must be released on the main thread as well.
    app_.run_on_main([request = request_] { g_object_unref(request); });
  }

  void send(const CommandResult& result) override {
    if (sent_.exchange(true)) return;
    answer(result);
  }

 private:
  void answer(const CommandResult& result) {
    auto* request = WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request_));
    app_.run_on_main([request, app = &app_, text = reply_envelope(result)]() mutable {
      app->events().flush();
      finish_with_body(request, std::move(text), "application/json", "");
      g_object_unref(request);
    });
  }

  WebKitURISchemeRequest* request_;
  App& app_;
  std::atomic<bool> sent_{false};
};

}  // namespace

void finish_with_body(WebKitURISchemeRequest* request, std::string body, const std::string& type,
                      const std::string& csp) {
  // The stream owns the bytes: no copy of the page's script or of a long reply.
  auto* owned = new std::string(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer text) { delete static_cast<std::string*>(text); }, owned);
  const auto length = static_cast<gint64>(g_bytes_get_size(bytes));
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (!csp.empty()) soup_message_headers_append(headers, "Content-Security-Policy", csp.c_str());
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

bool is_page_call(WebKitURISchemeRequest* request) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  if (!path || std::strcmp(path, kCallPath) != 0 || !method || std::strcmp(method, "POST") != 0) return false;
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  return headers && soup_message_headers_get_one(headers, kCallHeader) != nullptr;
}

std::optional<std::string> read_call_text(WebKitURISchemeRequest* request) {
  GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
  if (!body) return std::string();  // an empty body: the call parser refuses it
  std::string text;
  char chunk[16384];
  GError* error = nullptr;
  gssize read = 0;
  // The body is the page's own request, already in memory.
  while ((read = g_input_stream_read(body, chunk, sizeof chunk, nullptr, &error)) > 0) text.append(chunk, read);
  g_object_unref(body);
  if (read < 0) {
    g_error_free(error);
    return std::nullopt;
  }
  return text;
}

ReplyPtr make_call_reply(WebKitURISchemeRequest* request, App& app) {
  return std::make_shared<CallReply>(request, app);
}

}  // namespace zorv::shell
