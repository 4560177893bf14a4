/*
 * Pins down which texts is_single_json_value takes as exactly one JSON value, with one table of
 * accepted texts and one of refused texts. The tables cover number and escape syntax, surrogate
 * pairs, raw UTF-8, surrounding whitespace and the nesting limit of 127 levels.
 */
#include "records/json_check.h"

#include <gtest/gtest.h>

#include <string>

namespace zorv::records {
namespace {

std::string nested_arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Depth counts the objects only: nested_objects(2) is {"k":{"k":1}}, with the number inside the
// innermost one.
std::string nested_objects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"k\":";
  text += "1";
  text += std::string(depth, '}');
  return text;
}

TEST(JsonCheck, AcceptsOneValueOfAnyKind) {
  const std::string accepted[] = {
      "null",
      "true",
      "false",
      "0",
      "-0",
      "42",
      "-1.5e+3",
      "2E-2",
      "\"\"",
      "[]",
      "{}",
      " \t\r\n{\"a\":[1,true,false,null,\"x\"],\"b\":{}} \r\n",
      "\"\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u0041\"",
      "\"\\ud83d\\ude00\"",                             // a surrogate pair
      "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"",  // raw UTF-8
      nested_arrays(127),
      nested_objects(127),
  };
  for (const auto& text : accepted) EXPECT_TRUE(is_single_json_value(text)) << text;
}

TEST(JsonCheck, RefusesEverythingElse) {
  // Strings with a zero byte are built with an explicit length, since a plain literal would end at
  // that byte and test a different text. The last entry wraps 127 objects in one array, 128 levels
  // in all, which shows that both kinds count towards the same limit.
  const std::string refused[] = {
      "",
      " ",
      "{}{}",
      "{} {}",
      "1 2",
      "null x",
      "[1]]",
      "01",
      "1.",
      ".5",
      "-",
      "+1",
      "1e",
      "0x10",
      "NaN",
      "Infinity",
      "nul",
      "True",
      "[1,]",
      "[,1]",
      "{\"a\"}",
      "{\"a\":1,}",
      "{a:1}",
      "{'a':1}",
      "[1 2]",
      "\"open",
      "\"\\x\"",
      "\"\\u12\"",
      "\"\\u12G4\"",
      "\"\\ud800\"",
      "\"\\udbff x\"",
      "\"\\udc00\"",
      "\"\\ud800\\u0041\"",
      "\"\\ude00\\ud83d\"",
      std::string("\"a\x01z\""),
      "\"line\nfeed\"",
      std::string("\0", 1),
      std::string("1\0", 2),
      "\xEF\xBB\xBFnull",  // a byte-order mark is not whitespace
      "\fnull",
      "\vnull",
      "null\xC2\xA0",  // nor are these
      "\"\xFF\"",
      "\"\xC0\xAF\"",
      "\"\xED\xA0\x80\"",
      "\"\xF4\x90\x80\x80\"",
      "\"\xE2\x82\"",
      nested_arrays(128),
      nested_objects(128),
      "[" + nested_objects(127) + "]",
  };
  for (const auto& text : refused) EXPECT_FALSE(is_single_json_value(text)) << text;
}

}  // namespace
}  // namespace zorv::records
