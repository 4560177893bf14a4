/*
 * Turns menu choices and tray clicks into the main window's return or the program's end.
 */
#include "tray.h"

namespace zorv::shell {

Result<void> TrayController::setup(TrayIconFactory& factory, const std::string& icon_path) {
  // The handlers keep `this`, so the controller must stay in place while the icon lives.
  auto icon = factory.create(
      kTrayId, kTrayTooltip, icon_path, tray_menu_items("zh"), [this](const std::string& id) { on_menu(id); },
      [this](const TrayEvent& e) { on_event(e); });
  if (!icon) return fail(icon.error());
  icon_ = std::move(icon).value();
  return {};
}

Result<void> TrayController::set_language(const std::string& lang) {
  // Stored even without an icon, because language() reports it to others.
  language_ = lang;
  const auto items = tray_menu_items(lang);
  if (!icon_) return {};
  return icon_->set_menu(items);
}

void TrayController::on_menu(const std::string& item_id) {
  if (item_id == "show")
    actions_.show_main_window();
  else if (item_id == "quit")
    actions_.quit(0);
}

void TrayController::on_event(const TrayEvent& e) {
  if (e.kind == TrayEvent::Kind::Click && e.button == TrayButton::Left && e.state == TrayButtonState::Released)
    actions_.show_main_window();
}

}  // namespace zorv::shell
