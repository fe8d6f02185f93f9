/*
 * Builds the command rows that bring videos into the library, from a local file or from the cloud.
 * The two import wrappers turn the application's event channel into the callbacks the library
 * reports through, so the import code itself never handles an Application. Picking a file and
 * listing cloud videos need no events, so those rows bind the library functions directly. Each row
 * here is a blocking task.
 */
#include "app/commands/import_commands.h"

#include "app/dispatch/command_binding.h"
#include "app/startup/application.h"
#include "cloud/cloud.h"
#include "library/import/cloud_video_import.h"
#include "library/import/cloud_video_list.h"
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
library::ImportEvents import_events(Application& app) {
  // The callbacks go in by position, the started one first and the progress one second. Both hold
  // `app` by reference, so it must outlive the import that calls them.
  return {[&app](const library::ProjectEntry& entry) {
            app.events().emit(library::kImportStartedEvent, json::to_value(entry));
          },
          [&app](const library::ImportProgress& progress) {
            app.events().emit(library::kImportProgressEvent, json::to_value(progress));
          }};
}

auto import_video(Application& app, const Library& library, const ImportState& imports, library::LocalImport request) {
  return library::import_video(library, imports, request, import_events(app));
}

// Of the import state only its media files are passed on, since the cloud import takes no
// LocalImport request.
auto import_cloud_video(Application& app, const Library& library, const cloud::Cloud& cloud, const ImportState& imports,
                        const std::string& video_id) {
  return library::import_cloud_video(library, cloud, imports.media_files(), video_id, import_events(app));
}

}  // namespace

std::vector<CommandSpec> import_commands() {
  constexpr auto imports = state<ImportState>("ImportState");
  std::vector<CommandSpec> rows;
  // The bindings after the function pointer follow the wrapper's parameters in order: application,
  // library, imports, request.
  rows.push_back(task("import_video", &import_video, application, state<Library>("Library"), imports,
                      arg<library::LocalImport>("request"))
                     .blocking());
  rows.push_back(
      task("pick_video_file", &library::pick_video_file, imports, optional_arg<std::string>("title")).blocking());
  rows.push_back(task("list_cloud_videos", &library::list_cloud_videos, state<cloud::Cloud>("Cloud")).blocking());
  // The media layer probes the downloaded screen file; it is a service, not part of the contract.
  rows.push_back(task("import_cloud_video", &import_cloud_video, application, state<Library>("Library"),
                      state<cloud::Cloud>("Cloud"), service<ImportState>("ImportState"), arg<std::string>("videoId"))
                     .blocking());
  return rows;
}

}  // namespace vantorix::app::commands
