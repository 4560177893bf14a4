/*
 * Walks the XML from one "<" to the next ">", copying the text in between and turning a few tag
 * names into line feeds and tabs. Entities are decoded in each piece of text after it has been cut
 * out, so a decoded "<" is never mistaken for the start of a tag.
 */
#include "documents/word_text.h"

#include "shell/utf8.h"

namespace zorv::documents {
namespace {

// One pass from left to right that does not look at inserted text again. `from` must not be empty,
// or the search would keep hitting the same place.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t hit; (hit = text.find(from, start)) != std::string_view::npos; start = hit + from.size()) {
    out.append(text, start, hit - start);
    out.append(to);
  }
  out.append(text, start);
  return out;
}

// The tag's name: after all leading "/", up to the first White_Space character, "/" or the end.
std::string_view tag_name(std::string_view tag) {
  std::size_t begin = tag.find_first_not_of('/');
  if (begin == std::string_view::npos) return {};
  // Moves by whole characters, so a White_Space character of several bytes is recognised at its
  // first byte.
  std::size_t end = begin;
  while (end < tag.size() && tag[end] != '/' && whitespace_length_at(tag, end) == 0) end += char_length_at(tag, end);
  return tag.substr(begin, end - begin);
}

}  // namespace

std::string decode_xml_entities(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  std::string out = replace_all(text, "&lt;", "<");
  out = replace_all(out, "&gt;", ">");
  out = replace_all(out, "&quot;", "\"");
  out = replace_all(out, "&apos;", "'");
  return replace_all(out, "&amp;", "&");
}

std::string word_xml_to_text(std::string_view xml) {
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t open = xml.find('<', pos);
    if (open == std::string_view::npos) break;
    // Comes before the search for ">", which is why text ahead of an unclosed tag is kept.
    out += decode_xml_entities(xml.substr(pos, open - pos));
    const std::size_t close = xml.find('>', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view tag = xml.substr(open + 1, close - open - 1);
    const std::string_view name = tag_name(tag);
    // Asks the raw tag, because tag_name has already dropped the leading slashes that mark a
    // closing tag.
    if (tag.starts_with('/')) {
      if (name == "w:p") out += '\n';
    } else if (name == "w:br" || name == "w:cr") {
      out += '\n';
    } else if (name == "w:tab") {
      out += '\t';
    }
    pos = close + 1;
  }
  return out;
}

}  // namespace zorv::documents
