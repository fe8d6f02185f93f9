#include "app/commands/shell_commands.h"

#include "app/command_binding.h"
#include "app/commands/platform_info.h"

namespace vantorix::app::commands {

std::vector<CommandSpec> shell_commands() {
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("platform_info", &platform_info));
  return rows;
}

}  // namespace vantorix::app::commands
