#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The commands that share local work on the web application.
std::vector<CommandSpec> sharing_commands();

}  // namespace vantorix::app::commands
