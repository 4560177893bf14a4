#pragma once
// libcurl is opened the first time something is downloaded, not when the program starts: with the
// TLS, LDAP, SSH and RTMP libraries it pulls in, loading it at start-up added ~20 ms before the
// window's first frame, for a check that runs after it.
#include <curl/curl.h>

#include "shell/result.h"

namespace zorv::shell::updater {

// The libcurl calls the downloader makes, looked up by name. curl_global_init has already run.
struct CurlApi {
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_perform) easy_perform;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_strerror) easy_strerror;
};

// Opened once (searched like a linked library), never closed.
Result<const CurlApi*> curl_api();

// The same for a named library, so a failed load can be shown without touching the real one.
Result<const CurlApi*> curl_api_from(const char* library);

}  // namespace zorv::shell::updater
