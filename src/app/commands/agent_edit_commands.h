#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the agents' edit commands: an agent's save, its history, undo and restore, each
// announcing a change to every window with "project-edited".
std::vector<CommandSpec> agent_edit_commands();

}  // namespace vantorix::app::commands
