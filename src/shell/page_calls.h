#pragma once
// The page's calls to native code, carried as POST requests to one path of the page's own
// scheme: the body is the call's JSON text, the response body its reply envelope. Script
// messages would do the same, but to hand them over WebKit runs a JavaScript engine in this
// process (~3.5 MiB for as long as the program runs); a request body is only bytes.
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "shell/app.h"

namespace zorv::shell {

inline constexpr const char* kCallPath = "/__call";
// Sent by the page's bridge with every call. A page can only add it with a script of its own
// origin (another origin would need a preflight this scheme never grants), and a form, a link or
// an image never carries it.
inline constexpr const char* kCallHeader = "X-Zorv-Call";

// Answers a request with `body` as a complete response of `type`, under the security policy
// `csp` unless it is empty.
void finish_with_body(WebKitURISchemeRequest* request, std::string body, const std::string& type,
                      const std::string& csp);

// Whether the request is a call by the page's bridge: a POST to the call path with the header.
bool is_page_call(WebKitURISchemeRequest* request);

// The call's text; nothing when the body cannot be read.
std::optional<std::string> read_call_text(WebKitURISchemeRequest* request);

// The reply to one call. WebKit wants it on the main thread, exactly once. Events queued before it
// go to the page first, so a reply never overtakes what was sent before it (stop_capture answers
// after its workers' last events, and the page relies on that).
ReplyPtr make_call_reply(WebKitURISchemeRequest* request, App& app);

}  // namespace zorv::shell
