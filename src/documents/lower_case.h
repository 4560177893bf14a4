#pragma once
// Unicode lower-casing, by GLib's full case mapping.
#include <string>
#include <string_view>

namespace zorv::documents {

// Full Unicode lower-case mapping (so "É" becomes "é" and "İ" becomes "i̇"). Text that is not valid
// UTF-8 is lower-cased in its ASCII letters only.
std::string to_lower_unicode(std::string_view text);

}  // namespace zorv::documents
