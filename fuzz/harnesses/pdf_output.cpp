// What the PDF helper process writes back (its status byte and text, or anything at all from a
// helper that went wrong), through the extraction that turns it into the page's reply.
#include "documents/extraction.h"
#include "documents/pdf_runner.h"
#include "fuzz_support.h"

using namespace zorv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool clean_exit = (data[0] & 1) != 0;
  const std::string output(fuzz::as_text(data + 1, size - 1));
  const auto outcome = documents::read_helper_output(clean_exit, output);
  fuzz::check(clean_exit || outcome.error() == documents::kPdfReaderCrashed, "a helper that failed was believed");

  const CommandResult result =
      documents::extract_text("cv.pdf", "%PDF-1.4", [&](const std::string&) { return outcome; });
  fuzz::check(!result || (outcome && result.value().is_string()), "success that is not text");
  fuzz::check_reply_writable(result);
  return 0;
}
