#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The commands that give a guide of this computer its copy on the web application, and bring
// that copy's images and the site's guide pages back to the interface.
std::vector<CommandSpec> guide_cloud_commands();

}  // namespace vantorix::app::commands
