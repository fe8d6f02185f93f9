#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The commands that read and change the sharing settings and the thumbnail of a project's cloud
// video.
std::vector<CommandSpec> cloud_video_commands();

}  // namespace vantorix::app::commands
