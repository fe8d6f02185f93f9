#pragma once

#include "app/dispatch/command_reply.h"
#include "app/dispatch/command_request.h"
#include "app/dispatch/command_table.h"
#include "app/startup/runtime.h"
#include "app/startup/state_registry.h"

namespace vantorix::app {

class Application;

// Text of the reply when a command throws: a bug, but the request is still answered.
inline constexpr std::string_view kCommandFailedUnexpectedly = "The command failed unexpectedly.";

// The single entry of every application command.
// Main thread only: the shell calls dispatch() on the main thread, one request at a time.
class Dispatcher {
 public:
  // All four outlive the dispatcher (the application owns them for the whole run).
  Dispatcher(const CommandTable& table, Application& app, StateRegistry& states, Runtime& runtime)
      : table_(table), app_(app), states_(states), runtime_(runtime) {}

  // False for a name outside the set (or not served yet): the request is released unanswered and
  // the shell answers with its not-found error. True otherwise: the command owns the request and
  // answers exactly once; an in-place command has answered before this returns, a task answers
  // later from the runtime.
  bool dispatch(CommandRequest request, Responder responder);

 private:
  const CommandTable& table_;
  Application& app_;
  StateRegistry& states_;
  Runtime& runtime_;
};

}  // namespace vantorix::app
