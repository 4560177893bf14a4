// zorv-pdf-text: reads a PDF on standard input and writes its text on standard output (see
// pdf_helper_protocol.h). It runs in its own short-lived process so that a crash inside the PDF
// library ends only one extraction.
#include <unistd.h>

#include <string>

#include "documents/pdf_helper_protocol.h"
#include "documents/pdf_text.h"
#include "shell/file_io.h"

int main() {
  const auto bytes = zorv::read_all(STDIN_FILENO);
  if (!bytes) return 2;
  const auto result = zorv::documents::pdf_text_in_process(bytes.value());
  const char status = result ? zorv::documents::pdf_helper::kText : zorv::documents::pdf_helper::kError;
  const std::string& text = result ? result.value() : result.error();
  if (!zorv::write_all(STDOUT_FILENO, std::string_view(&status, 1)) || !zorv::write_all(STDOUT_FILENO, text)) return 2;
  return 0;
}
