#pragma once

#include "common/result.h"
#include "platform/tray.h"

#include <optional>
#include <string>
#include <vector>

namespace vantorix::platform::fake {

// A tray that a test drives: it keeps every menu set, can refuse to create the icon, and
// click() stands for the user choosing an item.
// Main thread only, as the real tray is.
class FakeTray final : public Tray {
 public:
  common::Result<void> create_icon(const TrayIconLook& look, const TrayMenu& menu, ClickHandler on_click) override;
  common::Result<void> set_menu(const std::string& id, const TrayMenu& menu) override;

  // Script: creating the icon fails with this description.
  void refuse_icon(std::string description) { refusal_ = std::move(description); }
  // Observe: the icon's id and image size (none before it exists) and every menu shown, in order.
  const std::optional<std::string>& icon_id() const { return icon_id_; }
  std::size_t image_bytes() const { return image_bytes_; }
  const std::vector<TrayMenu>& menus() const { return menus_; }
  // The user chooses the item; false before the icon exists.
  bool click(const std::string& id);

 private:
  std::optional<std::string> refusal_;
  std::optional<std::string> icon_id_;
  std::size_t image_bytes_ = 0;
  ClickHandler on_click_;
  std::vector<TrayMenu> menus_;
};

}  // namespace vantorix::platform::fake
