#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The commands that bring screenshots of the web application to this machine: their pictures,
// and local copies to edit.
std::vector<CommandSpec> cloud_screenshot_commands();

}  // namespace vantorix::app::commands
