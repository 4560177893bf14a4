#include "documents/pdf_text.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <limits>
#include <memory>

namespace zorv::documents {
namespace {

void ignore_poppler_message(const std::string&, void*) {}

}  // namespace

Result<std::string> pdf_text_in_process(const std::string& bytes) {
  poppler::set_debug_error_function(ignore_poppler_message, nullptr);
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return fail("the file is too large");
  }
  // poppler keeps a pointer into `bytes` for the document's lifetime.
  std::unique_ptr<poppler::document> doc(
      poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
  if (!doc) return fail("the file is not a readable PDF document");
  // A locked document crashes poppler as soon as its pages are touched.
  if (doc->is_locked()) return fail("the document is password-protected");

  std::string text;
  const int pages = doc->pages();
  for (int i = 0; i < pages; ++i) {
    std::unique_ptr<poppler::page> page(doc->create_page(i));
    if (!page) continue;
    // The order the document stores its text in, not the physical layout: a word processor
    // writes each column whole, while reading by position interleaves two columns line by line.
    const poppler::byte_array utf8 = page->text(poppler::rectf(), poppler::page::raw_order_layout).to_utf8();
    text.append(utf8.begin(), utf8.end());
    // A page ends in a form feed; the line feed after it keeps the next page from starting with
    // whitespace that normalisation would take for indentation.
    text += '\n';
  }
  return text;
}

}  // namespace zorv::documents
