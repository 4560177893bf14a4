/*
 * Decodes UTF-8 one character at a time. The validity check, the whitespace test and the character
 * step all go through the same decoder, so they agree on what is well formed. No state is kept
 * between calls: a scan advances by adding the returned length to its position.
 */
#include "shell/utf8.h"

namespace zorv {

std::optional<char32_t> decode_utf8_at(std::string_view text, std::size_t pos, std::size_t& length) {
  if (pos >= text.size()) return std::nullopt;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    length = 1;
    return lead;
  }
  std::size_t count;
  char32_t cp;
  char32_t min;
  // For E2 82 AC the lead gives cp = 2 and count = 3; the two later bytes make it 0x82, then
  // 0x20AC, which passes the 0x800 minimum.
  if ((lead & 0xE0) == 0xC0) {
    count = 2, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    count = 3, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    count = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return std::nullopt;
  }
  // Subtracting cannot wrap, because pos is below the size here.
  if (text.size() - pos < count) return std::nullopt;
  for (std::size_t i = 1; i < count; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (next & 0x3F);
  }
  // The minimum per length rules out overlong forms (and so the leads C0, C1 and F5 to F7).
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  length = count;
  return cp;
}

bool is_valid_utf8(std::string_view text) {
  // A successful decode sets length to at least 1, so the loop ends; an empty text is valid.
  for (std::size_t pos = 0, length = 0; pos < text.size(); pos += length) {
    if (!decode_utf8_at(text, pos, length)) return false;
  }
  return true;
}

bool is_unicode_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::size_t whitespace_length_at(std::string_view text, std::size_t pos) {
  std::size_t length = 0;
  const auto cp = decode_utf8_at(text, pos, length);
  return cp && is_unicode_white_space(*cp) ? length : 0;
}

std::size_t char_length_at(std::string_view text, std::size_t pos) {
  std::size_t length = 1;
  return decode_utf8_at(text, pos, length) ? length : 1;
}

}  // namespace zorv
