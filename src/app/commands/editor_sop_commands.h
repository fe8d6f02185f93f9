#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the guide editor's cloud bridge: one named backend call, and one frame upload.
std::vector<CommandSpec> editor_sop_commands();

}  // namespace vantorix::app::commands
