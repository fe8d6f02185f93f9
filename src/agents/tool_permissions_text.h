#pragma once

#include <string_view>

namespace vantorix::agents {

// The text of the interface's tool permission table (ui/src/agents/tool_permissions.json), as
// the build compiled it in. Thread-safe.
std::string_view tool_permissions_text();

}  // namespace vantorix::agents
