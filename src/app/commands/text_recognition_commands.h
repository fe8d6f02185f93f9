#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the commands that read text and codes in pictures.
std::vector<CommandSpec> text_recognition_commands();

}  // namespace vantorix::app::commands
