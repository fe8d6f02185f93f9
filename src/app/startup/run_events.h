#pragma once

#include <string>
#include <variant>
#include <vector>

namespace vantorix::app {

class Application;

// The event loop is about to end.
struct ExitEvent {};
// The desktop hands the running application addresses to open (desktop links).
struct OpenUrlsEvent {
  std::vector<std::string> urls;
};
// The user reopens the running application.
struct ReopenEvent {
  bool has_visible_windows = false;
};

using RunEvent = std::variant<ExitEvent, OpenUrlsEvent, ReopenEvent>;

// Called by the host for every run event, on the main thread. Failures are silent: none of these
// may stop the application or show anything.
void handle_run_event(Application& app, const RunEvent& event);

}  // namespace vantorix::app
