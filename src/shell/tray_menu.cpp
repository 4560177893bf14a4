/*
 * Pairs fixed ids, which the handlers match on, with English or Chinese text.
 */
#include "tray_menu.h"

namespace zorv::shell {

std::vector<TrayMenuItem> tray_menu_items(const std::string& lang) {
  const bool english = lang == "en";
  return {{"show", english ? "Show Zorv" : "显示 Zorv"}, {"quit", english ? "Quit" : "退出"}};
}

}  // namespace zorv::shell
