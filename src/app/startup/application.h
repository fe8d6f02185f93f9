#pragma once

#include "app/startup/runtime.h"
#include "app/startup/state_registry.h"
#include "app/web_shell/asset_scope.h"
#include "app/web_shell/event_hub.h"
#include "app/windows/windows.h"

#include <functional>
#include <utility>

namespace vantorix::app {

// The application handle that commands receive: managed state, the runtime, windows, events
// and the folders opened to the web views.
// Thread rule: states(), runtime(), events() and opened_folders() from any thread; windows()
// on the main thread only.
class Application {
 public:
  // Every part outlives the application (run() owns them for the whole process).
  Application(StateRegistry& states, Runtime& runtime, Windows& windows, web_shell::EventHub& events,
              web_shell::AssetScope& opened_folders)
      : states_(states), runtime_(runtime), windows_(windows), events_(events), opened_folders_(opened_folders) {}
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  StateRegistry& states() { return states_; }
  Runtime& runtime() { return runtime_; }
  Windows& windows() { return windows_; }
  web_shell::EventHub& events() { return events_; }
  web_shell::AssetScope& opened_folders() { return opened_folders_; }

  // Ends the application through its exit path with the exit status: the host stops its event
  // loop once the current work is done. Set once by the host before the setup hook runs; without
  // one (tests) nothing happens. Main thread only.
  void set_exit_handler(std::function<void(int status)> handler) { exit_handler_ = std::move(handler); }
  void exit(int status) {
    if (exit_handler_) exit_handler_(status);
  }
  // Ends the application through its exit path, then starts it again with the same command
  // line. Set once by the host like the exit handler. Main thread only.
  void set_restart_handler(std::function<void()> handler) { restart_handler_ = std::move(handler); }
  void restart() {
    if (restart_handler_) restart_handler_();
  }

 private:
  StateRegistry& states_;
  Runtime& runtime_;
  Windows& windows_;
  web_shell::EventHub& events_;
  web_shell::AssetScope& opened_folders_;
  std::function<void(int)> exit_handler_;
  std::function<void()> restart_handler_;
};

}  // namespace vantorix::app
