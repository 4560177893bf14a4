#pragma once
// Tidies extracted text: trailing White_Space goes from every line, leading blank lines go, each
// run of blank lines shrinks to one empty line, and the whole result is trimmed at both ends
// (which also takes the first line's indentation). Other lines keep their indentation.
#include <string>
#include <string_view>

namespace zorv::documents {

std::string normalise_text(std::string_view text);

}  // namespace zorv::documents
