#include "shell/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace zorv {
namespace {

using namespace std::string_literals;

TEST(Utf8, ValidityFollowsTheStrictForm) {
  EXPECT_TRUE(is_valid_utf8("LeetCode 两数之和 — Chromium"));
  EXPECT_TRUE(is_valid_utf8("\xF0\x9F\x98\x80"));
  for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "ab\xE4\xB8"}) {
    EXPECT_FALSE(is_valid_utf8(bad)) << bad;
  }
  EXPECT_TRUE(is_valid_utf8(""));
  EXPECT_TRUE(is_valid_utf8("a\0b"s));  // NUL is an ordinary character
  EXPECT_FALSE(is_valid_utf8("\0\xFF"s));
}

TEST(Utf8, DecodesAtTheBoundaries) {
  struct Case {
    std::string bytes;
    std::optional<char32_t> code_point;
  };
  const Case cases[] = {
      {"\0"s, U'\0'},
      {"\x7F", 0x7F},
      {"\xC2\x80", 0x80},
      {"\xC1\xBF", std::nullopt},  // overlong U+007F
      {"\xDF\xBF", 0x7FF},
      {"\xE0\xA0\x80", 0x800},
      {"\xE0\x9F\xBF", std::nullopt},  // overlong U+07FF
      {"\xED\x9F\xBF", 0xD7FF},
      {"\xED\xBF\xBF", std::nullopt},  // last surrogate
      {"\xEE\x80\x80", 0xE000},
      {"\xF0\x90\x80\x80", 0x10000},
      {"\xF0\x8F\xBF\xBF", std::nullopt},  // overlong U+FFFF
      {"\xF4\x8F\xBF\xBF", 0x10FFFF},
      {"\xF5\x80\x80\x80", std::nullopt},
      {"\xF8\x88\x80\x80\x80", std::nullopt},  // five-byte form
      {"\xE4\x41\x80", std::nullopt},          // a lead then a non-continuation byte
  };
  for (const Case& c : cases) {
    std::size_t length = 99;
    EXPECT_EQ(decode_utf8_at(c.bytes, 0, length), c.code_point) << testing::PrintToString(c.bytes);
    EXPECT_EQ(length, c.code_point ? c.bytes.size() : 99u) << testing::PrintToString(c.bytes);
  }
  std::size_t length = 99;
  EXPECT_EQ(decode_utf8_at("ab", 2, length), std::nullopt);
  EXPECT_EQ(decode_utf8_at("a\xC3\xA9", 1, length), U'é');
  EXPECT_EQ(length, 2u);
}

TEST(Utf8, WhiteSpaceAndCharacterLengths) {
  struct Case {
    std::string bytes;
    std::size_t whitespace_length;
    std::size_t char_length;
  };
  const Case cases[] = {
      {" x", 1, 1},
      {"\t", 1, 1},
      {"\r", 1, 1},
      {"\xC2\x85", 2, 2},      // NEL
      {"\xC2\xA0", 2, 2},      // no-break space
      {"\xE1\x9A\x80", 3, 3},  // Ogham space mark
      {"\xE2\x80\x8A", 3, 3},  // hair space
      {"\xE2\x80\xAF", 3, 3},  // narrow no-break space
      {"\xE3\x80\x80", 3, 3},  // ideographic space
      {"\xE2\x80\x8B", 0, 3},  // zero-width space is not White_Space
      {"\xEF\xBB\xBF", 0, 3},  // nor is the byte-order mark
      {"\xF0\x9F\x98\x80", 0, 4},
      {"\0"s, 0, 1},
      {"\xC2", 0, 1},          // cut short: one byte, so scans move on
      {"\xE0\x80\xA0", 0, 1},  // overlong space
  };
  for (const Case& c : cases) {
    EXPECT_EQ(whitespace_length_at(c.bytes, 0), c.whitespace_length) << testing::PrintToString(c.bytes);
    EXPECT_EQ(char_length_at(c.bytes, 0), c.char_length) << testing::PrintToString(c.bytes);
  }
  EXPECT_TRUE(is_unicode_white_space(0x2028));
  EXPECT_TRUE(is_unicode_white_space(0x205F));
  EXPECT_FALSE(is_unicode_white_space(0x180E));  // Mongolian vowel separator left White_Space in Unicode 6.3
}

}  // namespace
}  // namespace zorv
