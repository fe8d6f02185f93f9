/*
 * Keeps the registered combinations by identity and passes an event on only when its combination
 * is among them.
 */
#include "app/headless/headless_global_shortcuts.h"

namespace vantorix::app::headless {

void HeadlessGlobalShortcuts::set_handler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

common::Result<void> HeadlessGlobalShortcuts::register_shortcut(const platform::Accelerator& accelerator) {
  std::lock_guard lock(mutex_);
  // Registering a combination again changes nothing and still succeeds.
  registered_.insert(accelerator.identity());
  return {};
}

void HeadlessGlobalShortcuts::unregister_all() {
  std::lock_guard lock(mutex_);
  registered_.clear();
}

common::Result<void> HeadlessGlobalShortcuts::deliver(const platform::ShortcutEvent& event) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    if (!registered_.contains(event.accelerator.identity())) {
      return common::AppError::message(event.accelerator.text() + " is not registered");
    }
    // The handler is copied out and called without the lock, so it may itself register or clear
    // shortcuts without deadlocking.
    handler = handler_;
  }
  if (handler) handler(event);
  return {};
}

}  // namespace vantorix::app::headless
