#include "documents/document_kind.h"

#include <string>

#include "documents/lower_case.h"

namespace zorv::documents {

DocumentKind document_kind_from_name(std::string_view name) {
  const std::string lowered = to_lower_unicode(name);
  if (lowered.ends_with(".pdf")) return DocumentKind::pdf;
  if (lowered.ends_with(".docx")) return DocumentKind::word;
  return DocumentKind::unsupported;
}

}  // namespace zorv::documents
