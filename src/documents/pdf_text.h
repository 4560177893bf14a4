#pragma once
// PDF text through poppler, in the calling process. Only the helper executable calls this: poppler
// can crash on malformed files, and a crash there must not take the program down.
#include <string>

namespace zorv::documents {

struct PdfText {
  bool ok;
  std::string text;  // the text of all pages when ok, otherwise a description of the failure
};

PdfText pdf_text_in_process(const std::string& bytes);

}  // namespace zorv::documents
