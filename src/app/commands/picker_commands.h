#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of choosing what to record: the area pickers, their snap targets and the window list.
std::vector<CommandSpec> picker_commands();

}  // namespace vantorix::app::commands
