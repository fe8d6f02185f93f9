#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the files agents write and read through the library window: documentation exports
// and guide files to import.
std::vector<CommandSpec> agent_file_commands();

}  // namespace vantorix::app::commands
