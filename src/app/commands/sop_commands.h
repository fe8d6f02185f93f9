#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the SOP capture commands (the pill's and the SOP settings screen's) and of the
// guide draft store's.
std::vector<CommandSpec> sop_commands();

}  // namespace vantorix::app::commands
