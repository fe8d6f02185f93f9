#pragma once

#include "common/result.h"
#include "platform/tray.h"

#include <string>

namespace vantorix::app::headless {

// A tray without a desktop: the icon and its menu exist only as records, and the control
// endpoint's "tray-click" stands for the user choosing an item.
// Main thread only.
class HeadlessTray final : public platform::Tray {
 public:
  common::Result<void> create_icon(const platform::TrayIconLook& look, const platform::TrayMenu& menu,
                                   ClickHandler on_click) override;
  common::Result<void> set_menu(const std::string& id, const platform::TrayMenu& menu) override;

  // The user chose the item `id` (the handler ignores ids it does not know). Fails before the
  // icon exists.
  common::Result<void> click(const std::string& id);

 private:
  std::string icon_id_;  // empty until the icon exists
  ClickHandler on_click_;
};

}  // namespace vantorix::app::headless
