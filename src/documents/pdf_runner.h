#pragma once
// Runs the PDF helper executable (zorv-pdf-text) on a PDF in a child process with a time limit,
// so that a crash or a runaway inside the PDF library ends only that one extraction.
#include <chrono>
#include <cstddef>
#include <string>

namespace zorv::documents {

inline constexpr std::chrono::milliseconds kPdfTimeLimit{20'000};
// Text beyond this is refused rather than collected: a small PDF can inflate into far more text.
inline constexpr std::size_t kMaxPdfTextBytes = std::size_t{64} << 20;

struct PdfOutcome {
  enum class Status {
    text,     // `text` holds the text of all pages
    error,    // the PDF could not be read; `text` holds a description
    crashed,  // the helper died, overran its time or answered out of protocol
  };
  Status status;
  std::string text;
};

// The helper installed beside the running executable.
std::string default_pdf_helper_path();

// What the helper's output means: `clean_exit` says it ended with status 0, `output` is all it wrote.
PdfOutcome read_helper_output(bool clean_exit, std::string output);

PdfOutcome run_pdf_helper(const std::string& helper_path, const std::string& bytes,
                          std::chrono::milliseconds time_limit = kPdfTimeLimit,
                          std::size_t max_text_bytes = kMaxPdfTextBytes);

}  // namespace zorv::documents
