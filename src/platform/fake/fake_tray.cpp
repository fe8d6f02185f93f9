/*
 * Holds one icon at a time: create_icon stores the id and the handler that set_menu and click
 * depend on.
 */
#include "platform/fake/fake_tray.h"

namespace vantorix::platform::fake {

common::Result<void> FakeTray::create_icon(const TrayIconLook& look, const TrayMenu& menu, ClickHandler on_click) {
  // The refusal is not consumed, so every later creation fails too, with nothing stored.
  if (refusal_) return common::AppError::message(*refusal_);
  icon_id_ = look.id;
  image_bytes_ = look.png.size();
  on_click_ = std::move(on_click);
  menus_.push_back(menu);
  return {};
}

common::Result<void> FakeTray::set_menu(const std::string& id, const TrayMenu& menu) {
  if (!icon_id_ || *icon_id_ != id) return common::AppError::message("There is no tray icon " + id);
  menus_.push_back(menu);
  return {};
}

bool FakeTray::click(const std::string& id) {
  if (!icon_id_) return false;
  // `id` names the menu item, not the icon.
  on_click_(id);
  return true;
}

}  // namespace vantorix::platform::fake
