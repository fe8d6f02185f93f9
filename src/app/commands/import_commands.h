#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the local video import: the open panel and the import itself.
std::vector<CommandSpec> import_commands();

}  // namespace vantorix::app::commands
