/*
 * Keeps one icon's id and click handler in memory; creation must come first, because menu changes
 * and clicks fail until an id is recorded.
 */
#include "app/headless/headless_tray.h"

namespace vantorix::app::headless {

namespace {

constexpr std::string_view kNoIcon = "There is no tray icon";

}  // namespace

common::Result<void> HeadlessTray::create_icon(const platform::TrayIconLook& look, const platform::TrayMenu&,
                                               ClickHandler on_click) {
  // Once an id is recorded, a further icon is refused whatever its id, and the first handler
  // stays.
  if (!icon_id_.empty()) return common::AppError::message("The tray icon " + look.id + " exists");
  icon_id_ = look.id;
  on_click_ = std::move(on_click);
  return {};
}

common::Result<void> HeadlessTray::set_menu(const std::string& id, const platform::TrayMenu&) {
  if (icon_id_.empty() || id != icon_id_) return common::AppError::message(std::string(kNoIcon));
  return {};
}

common::Result<void> HeadlessTray::click(const std::string& id) {
  if (icon_id_.empty()) return common::AppError::message(std::string(kNoIcon));
  on_click_(id);
  return {};
}

}  // namespace vantorix::app::headless
