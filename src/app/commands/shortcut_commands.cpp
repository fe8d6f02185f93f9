/*
 * Binds the three shortcut commands to their functions. All of them work on the one Shortcuts
 * state; saving also takes the application and the new settings, in the order of save_shortcuts'
 * parameters.
 */
#include "app/commands/shortcut_commands.h"

#include "app/dispatch/command_binding.h"
#include "app/shortcuts/shortcut_commands.h"

namespace vantorix::app::commands {

std::vector<CommandSpec> shortcut_commands() {
  constexpr auto shortcuts = state<settings::Shortcuts>("Shortcuts");
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("get_shortcuts", &get_shortcuts, shortcuts));
  rows.push_back(in_place("save_shortcuts", &save_shortcuts, application, shortcuts,
                          arg<settings::ShortcutSettings>("settings")));
  rows.push_back(in_place("suspend_shortcuts", &suspend_shortcuts, shortcuts, arg<bool>("suspended")));
  return rows;
}

}  // namespace vantorix::app::commands
