#pragma once

#include "platform/tray.h"

#include <filesystem>
#include <memory>
#include <string>

namespace vantorix::platform::linux {

// The tray as a StatusNotifierItem (libayatana-appindicator): the desktop's panel shows the icon
// and its menu, exported over D-Bus. The image is written to `image_folder` for the panel to
// read. A session without a panel that hosts such items shows nothing, which is no failure; the
// icon appears once a panel starts.
// Main thread only (GTK's).
class AppIndicatorTray final : public Tray {
 public:
  explicit AppIndicatorTray(std::filesystem::path image_folder);
  ~AppIndicatorTray() override;

  common::Result<void> create_icon(const TrayIconLook& look, const TrayMenu& menu, ClickHandler on_click) override;
  common::Result<void> set_menu(const std::string& id, const TrayMenu& menu) override;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace vantorix::platform::linux
