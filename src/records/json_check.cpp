#include "records/json_check.h"

#include "shell/utf8.h"

#include <cstddef>

namespace zorv::records {
namespace {

// A recursive-descent recogniser: it builds nothing, it only walks the grammar.
// Recursion is bounded by kMaxJsonDepth, so the stack stays small.
class JsonChecker {
 public:
  explicit JsonChecker(std::string_view text) : text_(text) {}

  bool check_document() {
    skip_whitespace();
    if (!value(0)) return false;
    skip_whitespace();
    return pos_ == text_.size();
  }

 private:
  bool at_end() const { return pos_ >= text_.size(); }
  char peek() const { return at_end() ? '\0' : text_[pos_]; }

  void skip_whitespace() {
    while (!at_end() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++pos_;
  }

  bool consume(char c) {
    if (at_end() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  bool literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  // `depth` is the number of arrays and objects already open around this value.
  bool value(int depth) {
    switch (peek()) {
      case '{': return object(depth + 1);
      case '[': return array(depth + 1);
      case '"': return string();
      case 't': return literal("true");
      case 'f': return literal("false");
      case 'n': return literal("null");
      default: return number();
    }
  }

  bool array(int depth) {
    if (depth > kMaxJsonDepth) return false;
    ++pos_;  // '['
    skip_whitespace();
    if (consume(']')) return true;
    for (;;) {
      skip_whitespace();
      if (!value(depth)) return false;
      skip_whitespace();
      if (consume(']')) return true;
      if (!consume(',')) return false;
    }
  }

  bool object(int depth) {
    if (depth > kMaxJsonDepth) return false;
    ++pos_;  // '{'
    skip_whitespace();
    if (consume('}')) return true;
    for (;;) {
      skip_whitespace();
      if (peek() != '"' || !string()) return false;
      skip_whitespace();
      if (!consume(':')) return false;
      skip_whitespace();
      if (!value(depth)) return false;
      skip_whitespace();
      if (consume('}')) return true;
      if (!consume(',')) return false;
    }
  }

  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  bool digits() {
    const std::size_t start = pos_;
    while (!at_end() && is_digit(peek())) ++pos_;
    return pos_ > start;
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  bool number() {
    consume('-');
    if (consume('0')) {
      // A leading zero stands alone: "01" is not a number.
    } else if (!at_end() && peek() >= '1' && peek() <= '9') {
      digits();
    } else {
      return false;
    }
    if (consume('.') && !digits()) return false;
    if (peek() == 'e' || peek() == 'E') {
      ++pos_;
      if (!consume('+')) consume('-');
      if (!digits()) return false;
    }
    return true;
  }

  static int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Reads the four hex digits after "\u".
  bool hex4(unsigned& unit) {
    if (text_.size() - pos_ < 4) return false;
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = hex_value(text_[pos_++]);
      if (h < 0) return false;
      unit = unit * 16 + static_cast<unsigned>(h);
    }
    return true;
  }

  // Called just after "\u": a high surrogate must be followed by "\u" and a low one;
  // a low surrogate on its own is refused too.
  bool unicode_escape() {
    unsigned unit;
    if (!hex4(unit)) return false;
    if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
    if (unit < 0xD800 || unit > 0xDBFF) return true;
    if (!literal("\\u")) return false;
    unsigned low;
    return hex4(low) && low >= 0xDC00 && low <= 0xDFFF;
  }

  bool string() {
    ++pos_;  // opening quote
    for (;;) {
      if (at_end()) return false;
      const unsigned char c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c < 0x20) return false;  // control characters must be escaped
      if (c == '\\') {
        ++pos_;
        const char e = peek();
        if (at_end()) return false;
        ++pos_;
        switch (e) {
          case '"':
          case '\\':
          case '/':
          case 'b':
          case 'f':
          case 'n':
          case 'r':
          case 't': break;
          case 'u':
            if (!unicode_escape()) return false;
            break;
          default: return false;
        }
        continue;
      }
      std::size_t length = 0;
      if (!decode_utf8_at(text_, pos_, length)) return false;
      pos_ += length;
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

bool is_single_json_value(std::string_view text) { return JsonChecker(text).check_document(); }

}  // namespace zorv::records
