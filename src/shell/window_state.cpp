#include "window_state.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace zorv::shell {
namespace {

nlohmann::json read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nlohmann::json::object();
  auto parsed = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  return parsed.is_object() ? parsed : nlohmann::json::object();
}

}  // namespace

std::optional<WindowGeometry> load_window_state(const std::filesystem::path& file, const std::string& label) {
  const auto all = read_file(file);
  if (!all.contains(label) || !all[label].is_object()) return std::nullopt;
  const auto& e = all[label];
  for (const char* key : {"width", "height", "x", "y"})
    if (!e.contains(key) || !e[key].is_number_integer()) return std::nullopt;
  // A "maximized" that is not a boolean counts as absent: reading it as one would throw at start-up.
  const bool maximized = e.contains("maximized") && e["maximized"].is_boolean() && e["maximized"].get<bool>();
  WindowGeometry g{e["width"].get<int>(), e["height"].get<int>(), e["x"].get<int>(), e["y"].get<int>(), maximized};
  if (g.width <= 0 || g.height <= 0) return std::nullopt;
  return g;
}

bool save_window_state(const std::filesystem::path& file, const std::string& label, const WindowGeometry& g) {
  auto all = read_file(file);
  all[label] = {{"width", g.width}, {"height", g.height}, {"x", g.x}, {"y", g.y}, {"maximized", g.maximized}};
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const auto tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << all.dump(2);
    if (!out.flush()) return false;
  }
  std::filesystem::rename(tmp, file, ec);
  return !ec;
}

}  // namespace zorv::shell
