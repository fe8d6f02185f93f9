#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the library's project and camera-layer commands.
std::vector<CommandSpec> library_commands();

}  // namespace vantorix::app::commands
