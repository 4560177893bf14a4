#pragma once
// Reads the body XML ("word/document.xml", exact and case-sensitive name) of a Word file held in
// memory, through libzip.
#include <cstddef>
#include <string>

#include "shell/result.h"

namespace zorv::documents {

// Bigger bodies are refused rather than inflated whole: a small crafted archive could otherwise
// expand into gigabytes in memory.
inline constexpr std::size_t kMaxWordBodyBytes = std::size_t{64} << 20;

// The failure when the bytes are not a readable archive, have no such member, or the member
// cannot be opened; any other failure describes why the member could not be read to the end.
inline constexpr const char* kNotAWordDocument = "not a Word document";

// The member as UTF-8 text.
Result<std::string> read_word_body(const std::string& bytes, std::size_t max_body_bytes = kMaxWordBodyBytes);

}  // namespace zorv::documents
