#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the scrolling capture's commands: start, automatic scrolling, cancel and finish.
std::vector<CommandSpec> scroll_capture_commands();

}  // namespace vantorix::app::commands
