#pragma once

#include "common/result.h"
#include "platform/global_shortcuts.h"

#include <mutex>
#include <set>

namespace vantorix::app::headless {

// Global shortcuts without a keyboard: every combination is accepted, and the control
// endpoint's "shortcut" act stands for the user pressing or releasing one.
// Thread-safe.
class HeadlessGlobalShortcuts final : public platform::GlobalShortcuts {
 public:
  void set_handler(Handler handler) override;
  common::Result<void> register_shortcut(const platform::Accelerator& accelerator) override;
  void unregister_all() override;

  // Hands the event to the handler as the desktop would. Fails with the sentence when the
  // combination is not registered (the desktop would not report it).
  common::Result<void> deliver(const platform::ShortcutEvent& event);

 private:
  std::mutex mutex_;  // guards the members below
  Handler handler_;
  std::set<std::uint32_t> registered_;  // identities
};

}  // namespace vantorix::app::headless
