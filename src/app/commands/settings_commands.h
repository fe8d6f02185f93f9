#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the capture-settings and keystroke-settings commands.
std::vector<CommandSpec> settings_commands();

}  // namespace vantorix::app::commands
