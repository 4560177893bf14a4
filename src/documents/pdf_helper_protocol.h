#pragma once
// What the PDF helper writes on its standard output: one status byte, then the page text (after
// kText) or a description of the failure (after kError), both UTF-8, then it exits with status 0.
// Anything else — a signal, another exit status, a missing status byte — counts as a crash.

namespace zorv::documents::pdf_helper {

inline constexpr char kText = 'T';
inline constexpr char kError = 'E';
inline constexpr const char* kExecutableName = "zorv-pdf-text";

}  // namespace zorv::documents::pdf_helper
