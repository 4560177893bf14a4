/*
 * Lower-cases valid UTF-8 through GLib, one NUL-free stretch at a time, and puts the NULs back
 * between them. Invalid UTF-8 takes the ASCII path instead.
 */
#include "documents/lower_case.h"

#include "shell/utf8.h"

#include <glib.h>

namespace zorv::documents {
namespace {

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// GLib stops at a NUL byte, so each NUL-free stretch is lower-cased on its own.
std::string glib_lower(std::string_view stretch) {
  // An empty view may hold a null pointer, which must not reach GLib.
  if (stretch.empty()) return {};
  gchar* lowered = g_utf8_strdown(stretch.data(), static_cast<gssize>(stretch.size()));
  std::string out(lowered);
  g_free(lowered);
  return out;
}

}  // namespace

// "A\0B" gives "a", the NUL, then "b"; after a final NUL the last stretch is empty.
std::string to_lower_unicode(std::string_view text) {
  if (!is_valid_utf8(text)) return ascii_lower(text);
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (;;) {
    const std::size_t nul = text.find('\0', start);
    out += glib_lower(text.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start));
    if (nul == std::string_view::npos) break;
    out += '\0';
    start = nul + 1;
  }
  return out;
}

}  // namespace zorv::documents
