#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the text capture's commands: its outcome for the toast, copying, opening a code's
// web link and closing the toast.
std::vector<CommandSpec> text_capture_commands();

}  // namespace vantorix::app::commands
