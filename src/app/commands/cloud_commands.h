#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The cloud account's commands: the connection settings, the account, sign-out, the tokens of
// the interface's backend client and the sign-in window's answer.
std::vector<CommandSpec> cloud_commands();

}  // namespace vantorix::app::commands
