// Interview records: the JSON check against an independent parser, a save and the listing that
// reads it back, and a file of any bytes in the records folder, which the listing must skip or
// return as it is, in a reply that can be written as JSON.
//   input: ID \n TEXT
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "records/json_check.h"
#include "records/session_store.h"
#include "shell/utf8.h"

using namespace zorv;
using nlohmann::json;

namespace {

// nlohmann's verdict where both checks mean the same thing; nullopt where they differ by design
// (a byte-order mark it skips, a NUL byte it takes for the end, nesting beyond our limit, numbers
// too large for a double).
std::optional<bool> reference_verdict(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF") || text.find('\0') != std::string_view::npos) return std::nullopt;
  std::size_t opened = 0;
  for (char c : text) opened += c == '[' || c == '{';
  if (opened > static_cast<std::size_t>(records::kMaxJsonDepth)) return std::nullopt;
  try {
    (void)json::parse(text);
    return true;
  } catch (const json::exception& e) {  // a parse error, or out_of_range for a number overflow
    if (std::strstr(e.what(), "number overflow")) return std::nullopt;
    return false;
  }
}

bool listed(const CommandResult& list, std::string_view text) {
  for (const auto& item : list.value())
    if (item.get<std::string>() == text) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [id, text] = fuzz::split_at(fuzz::as_text(data, size), '\n');
  const bool single = records::is_single_json_value(text);
  if (const auto reference = reference_verdict(text)) fuzz::check(single == *reference, "the JSON check disagrees");

  // Identifiers reach the store from JSON strings, so they are always UTF-8.
  if (!is_valid_utf8(id)) return 0;
  fuzz::clear_scratch();
  records::SessionStore store(fuzz::scratch_folder());
  const CommandResult saved = store.save(std::string(id), std::string(text));
  fuzz::check_reply_writable(saved);
  fuzz::check(saved.ok() == (single && records::is_session_id(id)),
              "save accepted what it should refuse or the reverse");

  const auto folder = fuzz::scratch_folder() / "sessions";
  if (!saved.ok()) fuzz::check(!std::filesystem::exists(folder), "a refused save touched the disk");
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "raw.json", std::ios::binary) << text;
  const CommandResult list = store.list();
  fuzz::check(list.ok(), "listing failed");
  fuzz::check_reply_writable(list);
  fuzz::check(listed(list, text) == is_valid_utf8(text), "a readable record was left out, or an unreadable one listed");
  fuzz::check(list.value().size() == (saved.ok() && id != "raw" ? 2u : 1u) - !is_valid_utf8(text), "listing count");
  return 0;
}
