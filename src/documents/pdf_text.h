#pragma once
// PDF text through poppler, in the calling process. Only the helper executable calls this: poppler
// can crash on malformed files, and a crash there must not take the program down.
#include <string>

#include "shell/result.h"

namespace zorv::documents {

// The text of all pages, or a description of why the file cannot be read.
Result<std::string> pdf_text_in_process(const std::string& bytes);

}  // namespace zorv::documents
