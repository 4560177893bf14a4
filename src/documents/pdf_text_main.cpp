// zorv-pdf-text: reads a PDF on standard input and writes its text on standard output (see
// pdf_helper_protocol.h). It runs in its own short-lived process so that a crash inside the PDF
// library ends only one extraction.
#include <unistd.h>

#include <cerrno>
#include <string>

#include "documents/pdf_helper_protocol.h"
#include "documents/pdf_text.h"

namespace {

bool read_all(int fd, std::string& out) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out.append(buffer, static_cast<std::size_t>(got));
  }
}

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = write(fd, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

int main() {
  std::string bytes;
  if (!read_all(STDIN_FILENO, bytes)) return 2;
  const auto result = zorv::documents::pdf_text_in_process(bytes);
  const char status = result ? zorv::documents::pdf_helper::kText : zorv::documents::pdf_helper::kError;
  const std::string& text = result ? result.value() : result.error();
  if (!write_all(STDOUT_FILENO, &status, 1) || !write_all(STDOUT_FILENO, text.data(), text.size())) {
    return 2;
  }
  return 0;
}
