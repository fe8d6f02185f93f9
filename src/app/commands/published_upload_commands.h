#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The command that shares a project's published video as a new cloud video.
std::vector<CommandSpec> published_upload_commands();

}  // namespace vantorix::app::commands
