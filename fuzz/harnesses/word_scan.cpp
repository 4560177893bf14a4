// The body XML of a Word file, through the tag scan and the text normalisation that follows it.
#include "documents/normalise.h"
#include "documents/word_text.h"
#include "fuzz_support.h"
#include "shell/utf8.h"

using namespace zorv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml = fuzz::as_text(data, size);
  const std::string text = documents::word_xml_to_text(xml);
  // Entities only shrink and every tag ("<>" at least) adds one character at most.
  fuzz::check(text.size() <= xml.size(), "the scan wrote more than it read");
  const bool valid = is_valid_utf8(xml);
  fuzz::check(!valid || is_valid_utf8(text), "the scan broke a UTF-8 character");

  const std::string normal = documents::normalise_text(text);
  fuzz::check(!valid || is_valid_utf8(normal), "normalisation broke a UTF-8 character");
  fuzz::check(normal.find("\n\n\n") == std::string::npos, "two blank lines in a row");
  fuzz::check(normal.empty() || (whitespace_length_at(normal, 0) == 0 && normal.back() != '\n'),
              "whitespace left at the ends");
  fuzz::check(documents::normalise_text(normal) == normal, "normalisation is not stable");
  return 0;
}
