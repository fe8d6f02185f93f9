#include "app/startup/run_events.h"

#include "app/startup/application.h"
#include "app/windows/library_window.h"

#include <optional>

namespace vantorix::app {

void handle_run_event(Application& app, const RunEvent& event) {
  if (const auto* reopen = std::get_if<ReopenEvent>(&event)) {
    if (!reopen->has_visible_windows) (void)show_library_window(app, std::nullopt);
  }
  // The exit branch installs a downloaded update, and the open-addresses branch stores and emits
  // desktop links; until the update service and desktop links exist, neither has anything to act
  // on, so both events end here.
}

}  // namespace vantorix::app
