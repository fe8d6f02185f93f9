#include "app/commands/update_commands.h"

#include "app/dispatch/command_binding.h"
#include "app/updates/update_commands.h"
#include "app/updates/updates_state.h"

namespace vantorix::app::commands {

std::vector<CommandSpec> update_commands() {
  constexpr auto updates = state<Updates>("Updates");
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("update_status", &update_status, updates));
  // Both wait on the network or the install: the blocking pool, never the workers.
  rows.push_back(task("check_for_update", &check_for_update, application).blocking());
  rows.push_back(task("restart_to_update", &restart_to_update, application).blocking());
  return rows;
}

}  // namespace vantorix::app::commands
