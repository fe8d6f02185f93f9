#pragma once

#include "platform/global_shortcuts.h"

#include <string>

namespace vantorix::platform::linux {

// Global shortcuts where the session gives applications none (Wayland) or the keyboard cannot
// be reached: every registration is refused with the reason.
// Thread-safe: immutable.
class UnavailableGlobalShortcuts final : public GlobalShortcuts {
 public:
  explicit UnavailableGlobalShortcuts(std::string reason) : reason_(std::move(reason)) {}

  void set_handler(Handler) override {}
  common::Result<void> register_shortcut(const Accelerator&) override { return common::AppError::message(reason_); }
  void unregister_all() override {}

 private:
  const std::string reason_;
};

}  // namespace vantorix::platform::linux
