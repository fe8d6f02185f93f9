#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the update commands.
std::vector<CommandSpec> update_commands();

}  // namespace vantorix::app::commands
