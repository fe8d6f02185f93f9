#pragma once

#include "app/dispatch/dispatcher.h"
#include "app/startup/runtime.h"

#include <functional>

namespace vantorix::app {

// The shell's delivery of a permitted call: posted to the main thread, handed to the dispatcher
// there one at a time, and answered with the not-found error when the dispatcher does not handle
// the name. `dispatcher` must exist by the time the main loop runs the first call.
// Thread-safe: the returned function may be called from any thread.
std::function<void(CommandRequest, Responder)> main_thread_calls(Runtime& runtime, Dispatcher*& dispatcher);

}  // namespace vantorix::app
