#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the screenshot commands: taking a screenshot and listing, renaming, deleting,
// copying and saving the screenshots of the folder.
std::vector<CommandSpec> screenshot_commands();

// The rows of the capture stack's commands: its view, size, collapse, cards, settings, the
// recent captures and dragging a card's file out of the stack window.
std::vector<CommandSpec> capture_stack_commands();

}  // namespace vantorix::app::commands
