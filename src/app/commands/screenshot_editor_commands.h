#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The screenshot editor's commands: its window, the original and document it opens, the edited
// picture written back, and exports outside the screenshot folder.
std::vector<CommandSpec> screenshot_editor_commands();

}  // namespace vantorix::app::commands
