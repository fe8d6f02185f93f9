#include "app/startup/run_events.h"

#include "app/startup/application.h"
#include "app/windows/library_window.h"
#include "library/import/import_state.h"

#include <optional>

namespace vantorix::app {

void handle_run_event(Application& app, const RunEvent& event) {
  if (std::holds_alternative<ExitEvent>(event)) {
    // Running imports stop at their next packet, so that the exit is not held up by a long
    // conversion; the next start marks their projects as interrupted.
    if (const auto* imports = app.states().find<library::ImportState>()) imports->stop_for_exit();
  }
  if (const auto* reopen = std::get_if<ReopenEvent>(&event)) {
    if (!reopen->has_visible_windows) (void)show_library_window(app, std::nullopt);
  }
  // The exit branch installs a downloaded update, and the open-addresses branch stores and emits
  // desktop links; until the update service and desktop links exist, neither has anything to act
  // on, so both events end here.
}

}  // namespace vantorix::app
