#include "app/dispatch/dispatcher.h"

#include <exception>
#include <memory>

namespace vantorix::app {
namespace {

// The last catch: a throwing command is a bug, and its request still gets its one answer.
Reply run_command(const CommandSpec& spec, Application& app, StateRegistry& states, CommandRequest& request) {
  Invocation call{app, states, request};
  try {
    return spec.handler(call);
  } catch (const std::exception&) {
    return FailureReply{std::string(kCommandFailedUnexpectedly)};
  }
}

}  // namespace

bool Dispatcher::dispatch(CommandRequest request, Responder responder) {
  const CommandSpec* spec = table_.find(request.name);
  if (spec == nullptr || !spec->is_served()) return false;

  if (spec->runs == Runs::InPlace) {
    responder.reply(run_command(*spec, app_, states_, request));
    return true;
  }

  // The runtime's queues need copyable work; the request moves into one shared owner.
  auto owned = std::make_shared<CommandRequest>(std::move(request));
  auto work = [spec, &app = app_, &states = states_, owned, responder] {
    responder.reply(run_command(*spec, app, states, *owned));
  };
  if (spec->work == Work::Blocking) {
    runtime_.post_blocking(std::move(work));
  } else {
    runtime_.post_task(std::move(work));
  }
  return true;
}

}  // namespace vantorix::app
