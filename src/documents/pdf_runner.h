#pragma once
// Runs the PDF helper executable (zorv-pdf-text) on a PDF in a child process with a time limit,
// so that a crash or a runaway inside the PDF library ends only that one extraction.
#include <chrono>
#include <cstddef>
#include <string>

#include "shell/result.h"

namespace zorv::documents {

inline constexpr std::chrono::milliseconds kPdfTimeLimit{20'000};
// Text beyond this is refused rather than collected: a small PDF can inflate into far more text.
inline constexpr std::size_t kMaxPdfTextBytes = std::size_t{64} << 20;

// The failure of a helper that died, overran its time or answered out of protocol: there is no
// description of what went wrong with the file itself.
inline constexpr const char* kPdfReaderCrashed = "the PDF reader crashed";

// The helper installed beside the running executable.
std::string default_pdf_helper_path();

// What the helper's output means: `clean_exit` says it ended with status 0, `output` is all it
// wrote. The text, or the helper's description of the failure, or kPdfReaderCrashed.
Result<std::string> read_helper_output(bool clean_exit, std::string output);

// The text of all pages, or why there is none: the helper's description, or kPdfReaderCrashed.
Result<std::string> run_pdf_helper(const std::string& helper_path, const std::string& bytes,
                                   std::chrono::milliseconds time_limit = kPdfTimeLimit,
                                   std::size_t max_text_bytes = kMaxPdfTextBytes);

}  // namespace zorv::documents
