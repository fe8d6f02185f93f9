/*
 * Passes shortcut changes to the wrapped facility first and logs them afterwards; a refused
 * combination returns its error and leaves no line.
 */
#include "app/host/logged_global_shortcuts.h"

namespace vantorix::app {

common::Result<void> LoggedGlobalShortcuts::register_shortcut(const platform::Accelerator& accelerator) {
  auto registered = facility_->register_shortcut(accelerator);
  if (registered) log_.shortcut(accelerator.text());
  return registered;
}

void LoggedGlobalShortcuts::unregister_all() {
  facility_->unregister_all();
  log_.shortcut(std::nullopt);
}

}  // namespace vantorix::app
