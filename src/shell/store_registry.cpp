#include "store_registry.h"

#include <climits>
#include <cstdio>
#include <sstream>

#include "shell/file_io.h"
#include "shell/store_file.h"

namespace zorv::shell {
namespace {

const char* const kUnknownResource = "resource id is invalid";

}  // namespace

bool is_safe_store_path(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return false;
  std::stringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '/'))
    if (part.empty() || part == "." || part == "..") return false;
  return !path.ends_with('/');
}

Result<void> check_store_path(const std::filesystem::path& folder, const std::string& path) {
  if (!is_safe_store_path(path)) return fail("store path must be a relative path inside the data folder: " + path);
  // Saving writes "<name>.tmp" beside the file first: that name has to fit as well.
  constexpr std::size_t kTemporarySuffix = 4;
  const std::string too_long = "store path is too long to be saved (" + std::to_string(path.size()) + " bytes)";
  if ((folder / path).string().size() + kTemporarySuffix >= PATH_MAX) return fail(too_long);
  std::stringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '/'))
    if (part.size() > NAME_MAX) return fail(too_long);
  if (part.size() + kTemporarySuffix > NAME_MAX) return fail(too_long);
  return {};
}

StoreRegistry::StoreRegistry(std::filesystem::path folder, DelayScheduler schedule)
    : folder_(std::move(folder)), schedule_(std::move(schedule)) {}

Result<long> StoreRegistry::load(const std::string& path, const nlohmann::json& defaults, int auto_save_ms) {
  if (auto checked = check_store_path(folder_, path); !checked) return fail(checked.error());
  if (auto it = by_path_.find(path); it != by_path_.end()) return it->second;
  auto store = std::make_shared<Store>();
  store->file = folder_ / path;
  store->defaults = defaults.is_object() ? defaults : nlohmann::json::object();
  store->data = store->defaults;
  store->auto_save_ms = auto_save_ms;
  auto text = read_store_text(store->file);
  if (!text) return fail("failed to read store " + path + ": " + text.error());
  if (text.value()) {
    auto on_disk = parse_store_text(*text.value());
    if (!on_disk) {
      // Moved out of the way so that the page can start from empty without writing over it; the
      // page opens the store again and tells the user where the old file is.
      const auto kept = keep_store_file_aside(store->file);
      if (!kept)
        return fail("failed to read store " + path + " (" + on_disk.error() +
                    ") and to keep it aside: " + kept.error());
      std::fprintf(stderr, "store %s could not be read (%s); kept aside as %s\n", path.c_str(), on_disk.error().c_str(),
                   kept.value().c_str());
      return fail("store " + path + " could not be read (" + on_disk.error() + "); kept aside as " +
                  kept.value().filename().string());
    }
    for (const auto& [k, v] : on_disk.value().items()) store->data[k] = v;
  }
  const long rid = next_rid_++;
  stores_[rid] = store;
  by_path_[path] = rid;
  return rid;
}

StoreRegistry::Store* StoreRegistry::find(long rid) {
  auto it = stores_.find(rid);
  return it == stores_.end() ? nullptr : it->second.get();
}
const StoreRegistry::Store* StoreRegistry::find(long rid) const {
  auto it = stores_.find(rid);
  return it == stores_.end() ? nullptr : it->second.get();
}

void StoreRegistry::changed(long rid) {
  const std::shared_ptr<Store>& store = stores_.at(rid);
  store->dirty = true;
  const unsigned long generation = ++store->generation;
  if (store->auto_save_ms < 0 || !schedule_) return;
  std::weak_ptr<Store> weak = store;
  schedule_(store->auto_save_ms, [this, weak, generation] {
    auto s = weak.lock();
    if (s && s->generation == generation && s->dirty) (void)write(*s);  // a failed save stays dirty for the next
  });
}

Result<void> StoreRegistry::write(Store& store) {
  const std::string failed = "failed to write store " + store.file.string() + ": ";
  if (auto created = create_folder(store.file.parent_path()); !created) return fail(failed + created.error());
  if (auto saved = replace_file_durably(store.file, store.data.dump(2)); !saved) return fail(failed + saved.error());
  store.dirty = false;
  return {};
}

Result<nlohmann::json> StoreRegistry::get(long rid, const std::string& key) const {
  const Store* s = find(rid);
  if (!s) return fail(kUnknownResource);
  if (!s->data.contains(key)) return nlohmann::json::array({nullptr, false});
  return nlohmann::json::array({s->data.at(key), true});
}

Result<void> StoreRegistry::set(long rid, const std::string& key, nlohmann::json value) {
  Store* s = find(rid);
  if (!s) return fail(kUnknownResource);
  s->data[key] = std::move(value);
  changed(rid);
  return {};
}

Result<nlohmann::json> StoreRegistry::has(long rid, const std::string& key) const {
  const Store* s = find(rid);
  if (!s) return fail(kUnknownResource);
  return nlohmann::json(s->data.contains(key));
}

Result<nlohmann::json> StoreRegistry::remove(long rid, const std::string& key) {
  Store* s = find(rid);
  if (!s) return fail(kUnknownResource);
  const bool existed = s->data.erase(key) > 0;
  if (existed) changed(rid);
  return nlohmann::json(existed);
}

Result<void> StoreRegistry::clear(long rid) {
  Store* s = find(rid);
  if (!s) return fail(kUnknownResource);
  s->data = nlohmann::json::object();
  changed(rid);
  return {};
}

Result<void> StoreRegistry::reset(long rid) {
  Store* s = find(rid);
  if (!s) return fail(kUnknownResource);
  s->data = s->defaults;
  changed(rid);
  return {};
}

Result<nlohmann::json> StoreRegistry::keys(long rid) const {
  const Store* s = find(rid);
  if (!s) return fail(kUnknownResource);
  auto out = nlohmann::json::array();
  for (const auto& [k, v] : s->data.items()) out.push_back(k);
  return out;
}

Result<nlohmann::json> StoreRegistry::values(long rid) const {
  const Store* s = find(rid);
  if (!s) return fail(kUnknownResource);
  auto out = nlohmann::json::array();
  for (const auto& [k, v] : s->data.items()) out.push_back(v);
  return out;
}

Result<nlohmann::json> StoreRegistry::entries(long rid) const {
  const Store* s = find(rid);
  if (!s) return fail(kUnknownResource);
  auto out = nlohmann::json::array();
  for (const auto& [k, v] : s->data.items()) out.push_back(nlohmann::json::array({k, v}));
  return out;
}

Result<nlohmann::json> StoreRegistry::length(long rid) const {
  const Store* s = find(rid);
  if (!s) return fail(kUnknownResource);
  return nlohmann::json(s->data.size());
}

Result<void> StoreRegistry::reload(long rid) {
  Store* s = find(rid);
  if (!s) return fail(kUnknownResource);
  auto text = read_store_text(s->file);
  if (!text) return fail("failed to read store: " + text.error());
  nlohmann::json data = s->defaults;
  if (text.value()) {
    auto on_disk = parse_store_text(*text.value());
    if (!on_disk) return fail("failed to read store: " + on_disk.error());
    for (const auto& [k, v] : on_disk.value().items()) data[k] = v;
  }
  s->data = std::move(data);
  s->dirty = false;
  ++s->generation;
  return {};
}

Result<void> StoreRegistry::save(long rid) {
  Store* s = find(rid);
  if (!s) return fail(kUnknownResource);
  return write(*s);
}

Result<nlohmann::json> StoreRegistry::get_store(const std::string& path) const {
  auto it = by_path_.find(path);
  return it == by_path_.end() ? nlohmann::json(nullptr) : nlohmann::json(it->second);
}

bool StoreRegistry::close(long rid) {
  auto it = stores_.find(rid);
  if (it == stores_.end()) return false;
  if (it->second->dirty) (void)write(*it->second);
  for (auto p = by_path_.begin(); p != by_path_.end(); ++p)
    if (p->second == rid) {
      by_path_.erase(p);
      break;
    }
  stores_.erase(it);
  return true;
}

void StoreRegistry::flush_all() {
  for (auto& [rid, s] : stores_)
    if (s->dirty) (void)write(*s);
}

}  // namespace zorv::shell
