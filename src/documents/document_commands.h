#pragma once
// The page's "extract_document_text" command: arguments "name" (the file's name) and "dataB64"
// (its bytes in Base64). Blocking: the caller runs it on a worker thread, never on the main loop.
// Success carries the text as a JSON string; failure carries one Chinese message.
// PDF files are read by the helper executable "zorv-pdf-text" installed beside this program.
#include <string>

#include "shell/command_result.h"

namespace zorv::documents {

zorv::CommandResult extract_document_text(const std::string& name, const std::string& data_b64);

}  // namespace zorv::documents
