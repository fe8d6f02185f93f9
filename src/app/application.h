#pragma once

#include "app/runtime.h"
#include "app/state_registry.h"
#include "app/web_shell/asset_scope.h"
#include "app/web_shell/event_hub.h"
#include "app/windows.h"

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

 private:
  StateRegistry& states_;
  Runtime& runtime_;
  Windows& windows_;
  web_shell::EventHub& events_;
  web_shell::AssetScope& opened_folders_;
};

}  // namespace vantorix::app
