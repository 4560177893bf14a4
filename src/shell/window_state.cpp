/*
 * Keeps window geometries in one JSON object, keyed by label. Loading and saving share the same
 * tolerant read, so an unusable file acts as an empty object. Loading then checks each field and
 * gives nothing unless the size and position are all usable, while saving rewrites the whole
 * object with one entry replaced.
 */
#include "window_state.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "shell/file_io.h"
#include "shell/json_depth.h"

namespace zorv::shell {
namespace {

// The whole file as an object; a missing, unreadable, damaged or too deeply nested file is empty.
nlohmann::json read_state(const std::filesystem::path& file) {
  auto text = read_file_if_present(file);
  // The outer test catches a failed read, the inner one a file that is not there.
  if (!text || !text.value()) return nlohmann::json::object();
  auto parsed = parse_bounded_json(*text.value());
  return parsed && parsed.value().is_object() ? std::move(parsed).value() : nlohmann::json::object();
}

std::optional<int> int_field(const nlohmann::json& entry, const char* key) {
  if (!entry.contains(key) || !entry[key].is_number_integer()) return std::nullopt;
  // Read wide and checked before narrowing: 3000000000 counts as absent instead of turning into
  // some other int.
  const auto value = entry[key].get<long long>();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::optional<WindowGeometry> load_window_state(const std::filesystem::path& file, const std::string& label) {
  const auto all = read_state(file);
  // The key is tested first because operator[] on a const object must not be given a missing one.
  if (!all.contains(label) || !all[label].is_object()) return std::nullopt;
  const auto& e = all[label];
  const auto width = int_field(e, "width"), height = int_field(e, "height"), x = int_field(e, "x"),
             y = int_field(e, "y");
  // Position may be negative, as on a monitor left of the main one; size must be above zero.
  if (!width || !height || !x || !y || *width <= 0 || *height <= 0) return std::nullopt;
  // A value of the wrong type counts as absent: the window is simply not maximised.
  const bool maximized = e.contains("maximized") && e["maximized"].is_boolean() && e["maximized"].get<bool>();
  return WindowGeometry{*width, *height, *x, *y, maximized};
}

bool save_window_state(const std::filesystem::path& file, const std::string& label, const WindowGeometry& g) {
  auto all = read_state(file);
  all[label] = {{"width", g.width}, {"height", g.height}, {"x", g.x}, {"y", g.y}, {"maximized", g.maximized}};
  if (!create_folder(file.parent_path())) return false;
  return replace_file_durably(file, all.dump(2)).ok();
}

}  // namespace zorv::shell
