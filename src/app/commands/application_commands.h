#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// Every application command: each subsystem's rows, one list after another (a subsystem's
// adapter file, app/commands/<subsystem>_commands.cpp, adds one line to the .cpp).
std::vector<CommandSpec> application_commands();

}  // namespace vantorix::app::commands
