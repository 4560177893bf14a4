/*
 * Keeps each record as a file in one folder and saves, lists and removes those files. Ids and
 * texts are checked before sessions_dir() is called, because that call creates the folder and a
 * refused request must leave the disk untouched. No state is held between calls beyond the data
 * folder's path, so list() reads the folder afresh each time.
 */
#include "records/session_store.h"

#include "records/json_check.h"
#include "shell/file_io.h"
#include "shell/utf8.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace zorv::records {
namespace {

// The ranges are spelled out, so the answer does not depend on the locale, and bytes of multi-byte
// characters are refused.
bool is_id_byte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The part after the last dot; a leading dot alone does not start an extension (".json" has none).
std::string_view extension_of(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // "c.json.tmp" yields "tmp", so list() passes over the temporary file of a save.
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

}  // namespace

bool is_session_id(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    if (!is_id_byte(c)) return false;
  }
  return true;
}

SessionStore::SessionStore(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {}

Result<std::filesystem::path> SessionStore::sessions_dir() const {
  std::filesystem::path dir = data_dir_ / "sessions";
  if (auto created = create_folder(dir); !created) return fail("Create dir failed: " + created.error());
  return dir;
}

CommandResult SessionStore::save(const std::string& id, const std::string& json) {
  if (!is_session_id(id)) return fail("Invalid session id: " + id);
  if (!is_single_json_value(json)) return fail("Session must be valid JSON");
  const auto dir = sessions_dir();
  if (!dir) return fail(dir.error());
  if (auto saved = replace_file_durably(dir.value() / (id + ".json"), json); !saved) return fail(saved.error());
  return CommandResult(nullptr);
}

CommandResult SessionStore::list() {
  const auto dir = sessions_dir();
  if (!dir) return fail(dir.error());
  DIR* listing = ::opendir(dir.value().c_str());
  if (!listing) return fail("Read dir failed: " + system_description(errno));

  nlohmann::json texts = nlohmann::json::array();
  while (const dirent* entry = ::readdir(listing)) {
    // This view points into the directory entry, which the next readdir may overwrite, so it is
    // used only within this round.
    const std::string_view name = entry->d_name;
    if (extension_of(name) != "json") continue;
    auto content = read_whole_file(dir.value() / entry->d_name);
    if (!content || !is_valid_utf8(content.value())) continue;  // left on disk, just not listed
    texts.push_back(std::move(content.value()));
  }
  ::closedir(listing);
  return CommandResult(std::move(texts));
}

CommandResult SessionStore::remove(const std::string& id) {
  if (!is_session_id(id)) return fail("Invalid session id: " + id);
  const auto dir = sessions_dir();
  if (!dir) return fail(dir.error());
  const std::filesystem::path record = dir.value() / (id + ".json");
  // ENOENT means there was nothing to delete, which is the state the caller asked for.
  if (::unlink(record.c_str()) != 0 && errno != ENOENT) return fail("Delete failed: " + system_description(errno));
  return CommandResult(nullptr);
}

}  // namespace zorv::records
