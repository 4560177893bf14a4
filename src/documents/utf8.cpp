/*
 * Decodes UTF-8 one character at a time and builds validation, whitespace tests, scanning steps
 * and lower-casing on that one decoder. decode_at reports malformed bytes as length 0, and the
 * callers give that their own meaning: invalid text, no whitespace, or a step of one byte.
 * Lower-casing validates the whole text first and then leaves the mapping to GLib.
 */
#include "documents/utf8.h"

#include <glib.h>

namespace zorv::documents {
namespace {

// Decodes the character at `pos`; returns its length, or 0 when the bytes are not well-formed.
std::size_t decode_at(std::string_view s, std::size_t pos, char32_t& cp) {
  // Reads without a bounds check, so `pos` must be below the size. The cast keeps bytes from 0x80
  // up from turning negative where char is signed.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t len;
  // The smallest value that needs this length; anything below it is an overlong form. C0 and C1
  // could only begin such forms, and lead bytes above F4 would pass U+10FFFF, so neither gets a
  // branch.
  char32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Must come before the loop, which reads up to `len` bytes from `pos`.
  if (pos + len > s.size()) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E7 AE 80 goes from 0x7 to 0x1EE to 0x7B80.
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// GLib stops at a NUL byte, so each NUL-free stretch is lower-cased on its own.
std::string glib_lower(std::string_view stretch) {
  // The data pointer of an empty view may be null, which GLib refuses by returning null.
  if (stretch.empty()) return {};
  // The length has to be passed because a view need not end in NUL. The result is a new
  // allocation, released with g_free once copied, and may differ in length from the input.
  gchar* lowered = g_utf8_strdown(stretch.data(), static_cast<gssize>(stretch.size()));
  std::string out(lowered);
  g_free(lowered);
  return out;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  char32_t cp;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t len = decode_at(text, pos, cp);
    if (len == 0) return false;
    pos += len;
  }
  return true;
}

std::size_t whitespace_length_at(std::string_view text, std::size_t pos) {
  char32_t cp;
  const std::size_t len = decode_at(text, pos, cp);
  // The length is tested first because `cp` means nothing after a failed decode.
  return len != 0 && is_white_space(cp) ? len : 0;
}

std::size_t char_length_at(std::string_view text, std::size_t pos) {
  char32_t cp;
  const std::size_t len = decode_at(text, pos, cp);
  return len == 0 ? 1 : len;
}

std::string to_lower_unicode(std::string_view text) {
  if (!is_valid_utf8(text)) return ascii_lower(text);
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  // "a\0B.PDF" passes through as "a", the NUL, then "b.pdf". The stretch after the last NUL is
  // handled before the loop ends.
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
