#pragma once

#include "app/dispatch/command_reply.h"
#include "app/dispatch/command_request.h"
#include "app/startup/state_registry.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::app {

class Application;

// Where a command runs.
enum class Runs {
  // On the main thread, answered before the dispatcher returns; must not block.
  InPlace,
  // On the asynchronous runtime, answered when it finishes.
  Task,
};

// Where a task runs.
enum class Work {
  // On a worker of the runtime: short work that does not block.
  OnWorker,
  // On the pool for blocking work (captures, recognition, transcription, conversion, big files,
  // blocking network calls), so that the workers never wait.
  Blocking,
};

enum class ArgumentKind {
  State,
  Required,
  Optional,
  RawRequest,
  ApplicationHandle,
  CallingWindow,
  // A platform service that this build keeps in the state registry for the command (the screen
  // capture layer): found like a state, but no part of the command's contract with the interface.
  Service,
};

// One argument of a command, in the order the dispatcher reads it. `key` is the camelCase key of
// a value or the name of a state or service argument; `type` is the table's word for the value
// type (app/argument_types.h).
struct ArgumentInfo {
  ArgumentKind kind;
  std::string_view key;
  std::string type;
};

// What a handler works on: the request (moved in by the dispatcher) and the application.
struct Invocation {
  Application& app;  // lives for the whole run
  StateRegistry& states;
  CommandRequest& request;
};

// Reads the arguments, runs the command and gives its one reply (a failure for a bad argument).
using Handler = std::function<Reply(Invocation&)>;

// One row of the command table: the data that the dispatcher, the permission manifest and tests
// read, plus the handler once the owning subsystem serves the command.
struct CommandSpec {
  std::string_view name;
  Runs runs = Runs::InPlace;
  Work work = Work::OnWorker;
  std::vector<ArgumentInfo> arguments;
  // Raw-body commands: the request headers the command reads, in that order.
  std::vector<std::string_view> headers;
  // The success value is the bytes of a file or image rather than JSON.
  bool is_byte_reply = false;
  // Empty while the command's subsystem is not built: the name is then not handled.
  Handler handler;

  bool is_served() const { return static_cast<bool>(handler); }
  // The call carries raw bytes (with headers) rather than named arguments.
  bool takes_raw_body() const {
    return std::any_of(arguments.begin(), arguments.end(),
                       [](const ArgumentInfo& argument) { return argument.kind == ArgumentKind::RawRequest; });
  }

  CommandSpec&& blocking() && {
    work = Work::Blocking;
    return std::move(*this);
  }
  CommandSpec&& reads_headers(std::vector<std::string_view> names) && {
    headers = std::move(names);
    return std::move(*this);
  }
  CommandSpec&& byte_reply() && {
    is_byte_reply = true;
    return std::move(*this);
  }
};

}  // namespace vantorix::app
