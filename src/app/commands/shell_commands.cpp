#include "app/commands/shell_commands.h"

#include "app/commands/platform_info.h"
#include "app/dispatch/command_binding.h"
#include "app/windows/library_window.h"

#include <optional>
#include <string>

namespace vantorix::app::commands {
namespace {

common::Result<void> show_main(Application& app, std::optional<std::string> project_id) {
  return show_library_window(app, project_id);
}

}  // namespace

std::vector<CommandSpec> shell_commands() {
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("platform_info", &platform_info));
  rows.push_back(in_place("show_main", &show_main, application, optional_arg<std::string>("projectId")));
  rows.push_back(in_place("hide_main", &hide_library_window, application));
  return rows;
}

}  // namespace vantorix::app::commands
