/*
 * Offers cloud syncing of a project as one blocking task. The row gathers the library, the cloud
 * state and the sharing services, and the wrapper passes them on with the caller's options.
 */
#include "app/commands/project_sync_commands.h"

#include "app/dispatch/command_binding.h"
#include "cloud/cloud.h"
#include "cloud/sharing/project_sync.h"
#include "cloud/sharing/sharing_services.h"
#include "cloud/sharing/sync_options.h"
#include "library/project/library.h"

namespace vantorix::app::commands {
namespace {

// The sync takes just the audio conversion out of the services, which must be set because it is
// dereferenced here.
auto sync_project(library::Library& library, cloud::Cloud& state, const cloud::SharingServices& services,
                  cloud::SyncOptions options) {
  return cloud::sync_project_to_cloud(library, state, *services.audio_conversion, options);
}

}  // namespace

std::vector<CommandSpec> project_sync_commands() {
  std::vector<CommandSpec> rows;
  rows.push_back(task("sync_project", &sync_project, state<library::Library>("Library"), state<cloud::Cloud>("Cloud"),
                      service<cloud::SharingServices>("SharingServices"), arg<cloud::SyncOptions>("options"))
                     .blocking());
  return rows;
}

}  // namespace vantorix::app::commands
