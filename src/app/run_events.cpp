#include "app/run_events.h"

#include "app/application.h"

namespace vantorix::app {
namespace {

// Every way to the library goes through showing the main window; its failure is ignored here.
void show_library_window(Application& app) { (void)app.windows().show(kMainWindow); }

}  // namespace

void handle_run_event(Application& app, const RunEvent& event) {
  if (const auto* reopen = std::get_if<ReopenEvent>(&event)) {
    if (!reopen->has_visible_windows) show_library_window(app);
  }
  // The exit branch installs a downloaded update, and the open-addresses branch stores and emits
  // desktop links; until the update service and desktop links exist, neither has anything to act
  // on, so both events end here.
}

}  // namespace vantorix::app
