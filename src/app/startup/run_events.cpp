#include "app/startup/run_events.h"

#include "app/links/pending_desktop_link.h"
#include "app/startup/application.h"
#include "app/updates/install_at_exit.h"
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
  if (const auto* opened = std::get_if<OpenUrlsEvent>(&event)) deliver_last_desktop_link(app, opened->urls);
  if (std::holds_alternative<ExitEvent>(event)) install_update_at_exit(app);
}

}  // namespace vantorix::app
