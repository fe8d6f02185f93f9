#pragma once

#include "app/host/host_log.h"
#include "platform/global_shortcuts.h"

#include <memory>

namespace vantorix::app {

// The desktop's global shortcuts with a host-log line for each change: every combination the
// desktop accepted, and the drop of them all.
// Thread-safe, as the wrapped facility is.
class LoggedGlobalShortcuts final : public platform::GlobalShortcuts {
 public:
  LoggedGlobalShortcuts(std::shared_ptr<platform::GlobalShortcuts> facility, HostLog log)
      : facility_(std::move(facility)), log_(std::move(log)) {}

  void set_handler(Handler handler) override { facility_->set_handler(std::move(handler)); }
  common::Result<void> register_shortcut(const platform::Accelerator& accelerator) override;
  void unregister_all() override;

 private:
  std::shared_ptr<platform::GlobalShortcuts> facility_;
  HostLog log_;
};

}  // namespace vantorix::app
