#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the commands whose subsystem is not built yet: where each runs and what it reads,
// with no handler, so the dispatcher leaves the name to the shell's not-found answer. A
// subsystem that serves one of them adds its typed row to its adapter and takes the row out of
// here; application_commands() keeps a served row over an unserved one of the same name, and the
// command table's test names every row left behind.
std::vector<CommandSpec> unserved_commands();

}  // namespace vantorix::app::commands
