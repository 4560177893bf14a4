#pragma once
// Reads the body XML ("word/document.xml", exact and case-sensitive name) of a Word file held in
// memory, through libzip.
#include <cstddef>
#include <string>

namespace zorv::documents {

// Bigger bodies are refused rather than inflated whole: a small crafted archive could otherwise
// expand into gigabytes in memory.
inline constexpr std::size_t kMaxWordBodyBytes = std::size_t{64} << 20;

struct WordBody {
  enum class Status {
    ok,            // `text` holds the member as UTF-8 text
    not_word,      // not a readable archive, no such member, or the member cannot be opened
    read_failed,   // the member could not be read to the end as UTF-8; `text` holds a description
  };
  Status status;
  std::string text;
};

WordBody read_word_body(const std::string& bytes, std::size_t max_body_bytes = kMaxWordBodyBytes);

}  // namespace zorv::documents
