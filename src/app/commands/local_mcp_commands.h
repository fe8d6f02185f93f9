#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of the local MCP server's commands: its status and settings, the access tokens, and
// the library window's side of the bridge (its host is ready; its answer to one request).
std::vector<CommandSpec> local_mcp_commands();

}  // namespace vantorix::app::commands
