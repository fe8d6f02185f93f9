#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the global shortcut commands.
std::vector<CommandSpec> shortcut_commands();

}  // namespace vantorix::app::commands
