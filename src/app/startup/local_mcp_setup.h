#pragma once

#include "agents/mcp_bridge.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace vantorix::app {

class Application;

// The bridge's waits: 15 s for the library window's host, 120 s for an answer, unless
// VANTORIX_LOCAL_MCP_HOST_READY_MS or VANTORIX_LOCAL_MCP_ANSWER_MS (decimal milliseconds) says
// otherwise, so that tests of late and missing answers need not wait two minutes. A variable that
// is not such a number leaves its wait as it is.
agents::BridgeWaits local_mcp_waits(std::optional<std::string_view> host_ready_ms,
                                    std::optional<std::string_view> answer_ms);

// Builds the local MCP server's state from the data folder's settings and tokens, its bridge
// sending to the window "main", registers it, and starts the server once whatever the settings
// say (a start failure is kept in the state for the settings screen). Registers beside it the
// pictures that agents' documentation exports keep until their archive is written. Main thread only.
void register_local_mcp_state(Application& app, const std::filesystem::path& data_folder);

}  // namespace vantorix::app
