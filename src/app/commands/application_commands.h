#pragma once

#include "app/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// Every application command: each subsystem's rows, one list after another. A subsystem's
// adapter file (app/commands/<subsystem>_commands.cpp) adds one line here.
std::vector<CommandSpec> application_commands();

}  // namespace vantorix::app::commands
