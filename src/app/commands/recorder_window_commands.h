#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the recorder bar's, the countdown's and the teleprompter's window commands.
std::vector<CommandSpec> recorder_window_commands();

}  // namespace vantorix::app::commands
