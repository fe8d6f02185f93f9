#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the export-file commands: the busy flag, the folder panel and the saves of
// finished exports.
std::vector<CommandSpec> export_commands();

}  // namespace vantorix::app::commands
