#pragma once

#include "common/result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantorix::platform {

// One row of a tray menu: an item, a separator line or a submenu with its own rows.
struct TrayMenuRow {
  enum class Kind { Item, Separator, Submenu };

  Kind kind = Kind::Item;
  std::string id;
  std::string label;
  bool enabled = true;
  // An accelerator text ("Super+Shift+Digit2", "CmdOrCtrl+Comma") shown beside the label; a
  // text the desktop's menus cannot show is dropped.
  std::optional<std::string> accelerator;
  std::vector<TrayMenuRow> rows;  // a submenu's

  friend bool operator==(const TrayMenuRow&, const TrayMenuRow&) = default;
};

using TrayMenu = std::vector<TrayMenuRow>;

// What the icon looks like and says.
struct TrayIconLook {
  std::string id;
  std::span<const std::uint8_t> png;  // the image, a template: one colour on transparency
  std::string tooltip;
};

// The desktop's tray (status area): an icon whose click opens its menu.
// Main thread only. The click handler runs on the main thread with the item's id.
class Tray {
 public:
  using ClickHandler = std::function<void(const std::string& item_id)>;

  virtual ~Tray() = default;

  // Shows the icon with its menu. Fails when the image does not decode or the desktop refuses
  // the icon; a desktop without a tray to show it in is no failure (the icon appears once one
  // starts).
  virtual common::Result<void> create_icon(const TrayIconLook& look, const TrayMenu& menu, ClickHandler on_click) = 0;
  // Replaces the whole menu of the icon `id`; fails when there is no such icon.
  virtual common::Result<void> set_menu(const std::string& id, const TrayMenu& menu) = 0;
};

}  // namespace vantorix::platform
