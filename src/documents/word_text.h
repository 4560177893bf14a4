#pragma once
// Turns the XML of a Word body ("word/document.xml") into plain text. This is a scan for angle
// brackets, not an XML parser: well-formedness, namespaces and attributes are ignored, and
// comments, processing instructions and declarations count as tags.
#include <string>
#include <string_view>

namespace zorv::documents {

// Replaces, in this order and each over the result of the previous one, "&lt;", "&gt;", "&quot;",
// "&apos;" and then "&amp;". Because "&amp;" goes last, "&amp;lt;" ends as "&lt;". Numeric
// references and other entities stay as written.
std::string decode_xml_entities(std::string_view text);

// Keeps the (entity-decoded) text between tags; a closing "w:p" adds a line feed, a "w:br" or
// "w:cr" start/empty tag adds a line feed, a "w:tab" start/empty tag adds a tab. Text after the
// last tag, or after a "<" that is never closed, is dropped.
std::string word_xml_to_text(std::string_view xml);

}  // namespace zorv::documents
