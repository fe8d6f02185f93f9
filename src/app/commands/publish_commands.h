#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the publishing commands of the main edit and of versions, and of the project's
// side files.
std::vector<CommandSpec> publish_commands();

}  // namespace vantorix::app::commands
