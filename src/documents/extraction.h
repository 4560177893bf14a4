#pragma once
// Turning an imported PDF or Word file into plain text for the page. The PDF reader is passed in,
// so the rules here are tested without a child process and the real reader is tested on its own.
#include <cstddef>
#include <functional>
#include <string>

#include "documents/pdf_runner.h"
#include "shell/command_result.h"

namespace zorv::documents {

inline constexpr std::size_t kMaxDocumentBytes = 10'485'760;  // 10 MiB

using PdfReader = std::function<Result<std::string>(const std::string& bytes)>;

// The file's bytes to text: the size limit, then the kind by name, then the kind's reader, then
// normalisation. Success carries the text as a JSON string; failure carries the user's message.
CommandResult extract_text(const std::string& name, const std::string& bytes, const PdfReader& read_pdf);

// Decodes the Base64 file first ("文件内容无效" when that fails), then extract_text.
CommandResult extract_text_from_base64(const std::string& name, const std::string& data_b64, const PdfReader& read_pdf);

}  // namespace zorv::documents
