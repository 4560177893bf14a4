#pragma once
// The tray menu's model: two plain items whose language follows the page.
#include <string>
#include <vector>

namespace zorv::shell {

struct TrayMenuItem {
  std::string id;
  std::string text;
};

inline constexpr const char* kTrayId = "main";
inline constexpr const char* kTrayTooltip = "Zorv AI";

// English only for exactly "en"; Chinese for every other value ("zh", "EN", "en-US", "").
std::vector<TrayMenuItem> tray_menu_items(const std::string& lang);

}  // namespace zorv::shell
