#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the commands that the app shell itself serves.
std::vector<CommandSpec> shell_commands();

}  // namespace vantorix::app::commands
