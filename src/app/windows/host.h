#pragma once

#include "context/window_config.h"

#include <string>
#include <string_view>

namespace vantorix::app {

// A window as the desktop shows it: its configuration and the address its web view loads (which
// carries the window's token).
struct WindowRecord {
  context::WindowConfig config;
  std::string url;
};

// The acts of the application towards the desktop. The desktop host opens real windows; the
// headless host writes each act to its log for a browser or a test to follow.
// Main thread only.
class Host {
 public:
  virtual ~Host() = default;
  // `op` is what changed: "create", "show", "hide", "destroy", "move", "resize", "focus", "level".
  virtual void window_changed(std::string_view op, const WindowRecord& window) = 0;
  // The application is about to end its event loop.
  virtual void exiting() = 0;
};

}  // namespace vantorix::app
