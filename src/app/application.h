#pragma once

#include "app/runtime.h"
#include "app/state_registry.h"

namespace vantorix::app {

// The application handle that commands receive: managed state and the runtime, with windows and
// events as the shell provides them.
// Thread rule: states() and runtime() from any thread.
class Application {
 public:
  // Both outlive the application (run() owns them for the whole process).
  Application(StateRegistry& states, Runtime& runtime) : states_(states), runtime_(runtime) {}
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  StateRegistry& states() { return states_; }
  Runtime& runtime() { return runtime_; }

 private:
  StateRegistry& states_;
  Runtime& runtime_;
};

}  // namespace vantorix::app
