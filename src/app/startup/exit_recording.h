#pragma once

#include "app/startup/state_registry.h"

namespace vantorix::app {

// On the way out (a quit, a logout's SIGTERM, Ctrl+C): a recording still running is stopped as
// the stop command would, so its project is ready with its logs, not left for the next start's
// repair. Runs on the main thread after every command has ended; blocks while the stream stops.
void stop_recording_on_exit(StateRegistry& states);

}  // namespace vantorix::app
