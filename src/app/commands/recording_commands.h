#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the recording commands: starting a recording and its state, the display list and
// the screen-recording permission.
std::vector<CommandSpec> recording_commands();

}  // namespace vantorix::app::commands
