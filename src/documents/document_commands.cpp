#include "documents/document_commands.h"

#include "documents/extraction.h"
#include "documents/pdf_runner.h"

namespace zorv::documents {

zorv::CommandResult extract_document_text(const std::string& name, const std::string& data_b64) {
  const std::string helper = default_pdf_helper_path();
  return extract_text_from_base64(name, data_b64,
                                  [&helper](const std::string& bytes) { return run_pdf_helper(helper, bytes); });
}

}  // namespace zorv::documents
