#include "app/commands/import_commands.h"

#include "app/dispatch/command_binding.h"
#include "app/startup/application.h"
#include "library/import/import_state.h"
#include "library/import/local_import.h"
#include "library/import/pick_video_file.h"
#include "library/project/library.h"

#include <optional>
#include <string>

namespace vantorix::app::commands {
namespace {

namespace json = common::json;
using library::ImportState;
using library::Library;

// Sending does not wait for delivery; a window that misses an event reads the library again.
auto import_video(Application& app, const Library& library, const ImportState& imports, library::LocalImport request) {
  const library::ImportEvents events{[&app](const library::ProjectEntry& entry) {
                                       app.events().emit(library::kImportStartedEvent, json::to_value(entry));
                                     },
                                     [&app](const library::ImportProgress& progress) {
                                       app.events().emit(library::kImportProgressEvent, json::to_value(progress));
                                     }};
  return library::import_video(library, imports, request, events);
}

}  // namespace

std::vector<CommandSpec> import_commands() {
  constexpr auto imports = state<ImportState>("ImportState");
  std::vector<CommandSpec> rows;
  rows.push_back(task("import_video", &import_video, application, state<Library>("Library"), imports,
                      arg<library::LocalImport>("request"))
                     .blocking());
  rows.push_back(
      task("pick_video_file", &library::pick_video_file, imports, optional_arg<std::string>("title")).blocking());
  return rows;
}

}  // namespace vantorix::app::commands
