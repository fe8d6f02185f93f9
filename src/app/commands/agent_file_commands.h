#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the files agents write through the library window: documentation exports.
std::vector<CommandSpec> agent_file_commands();

}  // namespace vantorix::app::commands
