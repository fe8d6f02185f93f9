#include "app/dispatch/main_thread_calls.h"

#include "app/dispatch/command_errors.h"

#include <memory>

namespace vantorix::app {

std::function<void(CommandRequest, Responder)> main_thread_calls(Runtime& runtime, Dispatcher*& dispatcher) {
  return [&runtime, &dispatcher](CommandRequest request, Responder responder) {
    // The main loop's queue needs copyable work; the request moves into one shared owner.
    auto owned = std::make_shared<CommandRequest>(std::move(request));
    runtime.post_main([&dispatcher, owned, responder] {
      const std::string name = owned->name;
      if (!dispatcher->dispatch(std::move(*owned), responder)) {
        responder.reply(NotFoundReply{command_errors::command_not_found(name)});
      }
    });
  };
}

}  // namespace vantorix::app
