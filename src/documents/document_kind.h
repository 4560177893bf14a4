#pragma once
// The kind of an imported document, told from its file name alone (the bytes are not sniffed).
#include <string_view>

namespace zorv::documents {

enum class DocumentKind { pdf, word, unsupported };

// Lower-cases the name with the full Unicode mapping, then looks at its ending:
// ".pdf" is PDF, ".docx" is Word (a bare ".pdf" or ".docx" counts), anything else is unsupported.
DocumentKind document_kind_from_name(std::string_view name);

}  // namespace zorv::documents
