#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the library's edit commands: editor saves, versions and the caption track.
std::vector<CommandSpec> edit_commands();

}  // namespace vantorix::app::commands
