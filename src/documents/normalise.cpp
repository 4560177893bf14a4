#include "documents/normalise.h"

#include "shell/utf8.h"

namespace zorv::documents {
namespace {

// The line without its trailing White_Space.
std::string_view trim_end(std::string_view line) {
  std::size_t keep = 0;
  for (std::size_t pos = 0; pos < line.size();) {
    const std::size_t ws = whitespace_length_at(line, pos);
    if (ws != 0) {
      pos += ws;
    } else {
      pos += char_length_at(line, pos);
      keep = pos;
    }
  }
  return line.substr(0, keep);
}

std::string_view trim_start(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t ws = whitespace_length_at(text, pos);
    if (ws == 0) break;
    pos += ws;
  }
  return text.substr(pos);
}

}  // namespace

std::string normalise_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool seen_text = false;
  bool last_blank = false;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    // A carriage return just before the line feed goes with it (it is White_Space anyway).
    const std::string_view line = trim_end(text.substr(start, end - start));
    start = next;
    if (line.empty()) {
      if (seen_text && !last_blank) out += '\n';
      last_blank = true;
      continue;
    }
    seen_text = true;
    last_blank = false;
    out.append(line);
    out += '\n';
  }
  // Every kept line ends in a line feed and no line ends in other White_Space, so trimming the end
  // means dropping line feeds; the start loses only the first line's indentation.
  while (!out.empty() && out.back() == '\n') out.pop_back();
  const std::string_view trimmed = trim_start(out);
  if (trimmed.size() != out.size()) out.erase(0, out.size() - trimmed.size());
  return out;
}

}  // namespace zorv::documents
