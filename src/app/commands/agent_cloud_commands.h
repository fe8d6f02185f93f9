#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The agents' allow-listed backend calls (media_cloud_call, bug_cloud_call, doc_cloud_call) and
// their article images (doc_fetch_image).
std::vector<CommandSpec> agent_cloud_commands();

}  // namespace vantorix::app::commands
