#include "app/commands/application_commands.h"

#include "app/commands/edit_commands.h"
#include "app/commands/export_commands.h"
#include "app/commands/library_commands.h"
#include "app/commands/publish_commands.h"
#include "app/commands/recording_commands.h"
#include "app/commands/settings_commands.h"
#include "app/commands/shell_commands.h"

#include <iterator>

namespace vantorix::app::commands {
namespace {

void append(std::vector<CommandSpec>& all, std::vector<CommandSpec> rows) {
  all.insert(all.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

}  // namespace

std::vector<CommandSpec> application_commands() {
  std::vector<CommandSpec> all;
  append(all, shell_commands());
  append(all, settings_commands());
  append(all, library_commands());
  append(all, edit_commands());
  append(all, recording_commands());
  append(all, publish_commands());
  append(all, export_commands());
  return all;
}

}  // namespace vantorix::app::commands
