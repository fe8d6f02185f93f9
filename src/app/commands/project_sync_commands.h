#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The command that updates a project's cloud video with its latest published edit.
std::vector<CommandSpec> project_sync_commands();

}  // namespace vantorix::app::commands
