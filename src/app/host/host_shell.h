#pragma once

#include "app/startup/platform_services.h"
#include "app/startup/run_events.h"
#include "app/web_shell/shell_services.h"
#include "app/windows/file_drop.h"
#include "app/windows/host.h"
#include "common/result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vantorix::app {

// What the desktop's messages reach in the application. All run on the main thread.
struct HostReceivers {
  std::function<void(const RunEvent&)> run_event;
  // The user asked to close the window; fails with the sentence for an unknown label.
  std::function<common::Result<void>(std::string_view label)> close_window;
  // The window's page began to load anew (a reload, or a web process restarted).
  std::function<void(std::string_view label)> page_loaded;
  // The user minimised the window or restored it.
  std::function<void(std::string_view label, bool is_minimised)> minimised_changed;
  // Files from another application are dragged over the window or dropped on it; fails with the
  // sentence for an unknown label.
  std::function<common::Result<void>(std::string_view label, const FileDrop& drop)> file_drop;
  // The user moved the window to (x, y) in points; unknown labels are ignored.
  std::function<void(std::string_view label, double x, double y)> window_moved;
  // A page of an outside window sent {"command","args"} through the desktop's page bridge; the
  // command runs only when the window's capabilities grant it to that page.
  std::function<void(std::string_view label, std::string_view page_url, std::string_view message)> page_call;
};

// A host as run() drives it: the windows, the desktop's services, the control endpoint and the
// main thread's loop. The headless host and the desktop host both are one.
// Main thread only, except control(), which is called on a worker and posts to the main thread.
class HostShell : public Host {
 public:
  // The application is about to end its event loop to start again.
  virtual void restarting() = 0;
  // The window follows the pointer until its button is released (a page's drag region).
  virtual void start_dragging(std::string_view label) = 0;
  // The host log's first line, once the loopback server listens.
  virtual void ready(std::uint16_t port, const std::string& control_token) = 0;
  // The host log's line after the setup hook's last step: from then on the data folder and the
  // library hold what the start-up repairs and migrations left.
  virtual void setup_done() = 0;
  virtual void set_receivers(HostReceivers receivers) = 0;
  // The file panels, global shortcuts and tray of this host.
  virtual HostServices services() const = 0;
  // One act of the control endpoint ("reopen", "exit", …) with its JSON body.
  virtual void control(std::string act, std::string body, std::function<void(web_shell::ControlAnswer)> answer) = 0;
  // Runs the main thread's loop, in which the runtime's main queue drains, until
  // stop_main_loop(). SIGTERM and SIGINT reach the exit receiver.
  virtual void run_main_loop() = 0;
  virtual void stop_main_loop() = 0;
};

}  // namespace vantorix::app
