/*
 * Passes icon creation and menu changes to the wrapped tray and logs the menu only when the tray
 * accepted it; an error goes back without a line.
 */
#include "app/host/logged_tray.h"

namespace vantorix::app {

common::Result<void> LoggedTray::create_icon(const platform::TrayIconLook& look, const platform::TrayMenu& menu,
                                             ClickHandler on_click) {
  auto created = tray_->create_icon(look, menu, std::move(on_click));
  if (created) log_.tray(menu);
  return created;
}

common::Result<void> LoggedTray::set_menu(const std::string& id, const platform::TrayMenu& menu) {
  auto set = tray_->set_menu(id, menu);
  if (set) log_.tray(menu);
  return set;
}

}  // namespace vantorix::app
