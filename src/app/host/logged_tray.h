#pragma once

#include "app/host/host_log.h"
#include "platform/tray.h"

#include <memory>

namespace vantorix::app {

// The desktop's tray with a host-log line for each menu it shows.
// Main thread only, as the wrapped tray is.
class LoggedTray final : public platform::Tray {
 public:
  LoggedTray(std::shared_ptr<platform::Tray> tray, HostLog log) : tray_(std::move(tray)), log_(std::move(log)) {}

  common::Result<void> create_icon(const platform::TrayIconLook& look, const platform::TrayMenu& menu,
                                   ClickHandler on_click) override;
  common::Result<void> set_menu(const std::string& id, const platform::TrayMenu& menu) override;

 private:
  std::shared_ptr<platform::Tray> tray_;
  HostLog log_;
};

}  // namespace vantorix::app
