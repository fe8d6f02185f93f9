/*
 * Binds four upload and sync commands to the cloud module. The thin wrappers take whole service
 * bundles from the rows and pass on the one service the cloud function needs, or put the arguments
 * in its order. Results and errors come back unchanged, and the four rows are marked as blocking
 * work.
 */
#include "app/commands/sharing_commands.h"

#include "app/dispatch/command_binding.h"
#include "app/system/system_services.h"
#include "cloud/cloud.h"
#include "cloud/sharing/publishing/export_upload.h"
#include "cloud/sharing/publishing/published_upload.h"
#include "cloud/sharing/publishing/upload_options.h"
#include "cloud/sharing/screenshots/screenshot_upload.h"
#include "cloud/sharing/sharing_services.h"
#include "cloud/sharing/sync/project_sync.h"
#include "cloud/sharing/sync/sync_options.h"
#include "library/project/library.h"
#include "screenshots/screenshot_dir.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantorix::app::commands {
namespace {

// Width and height are independent options: a caller may send both, one or neither, and a missing
// one arrives as an empty optional.
auto upload_screenshot(cloud::Cloud& state, screenshots::ScreenshotDir& dir, const SystemServices& services,
                       std::string path, std::optional<std::uint32_t> width, std::optional<std::uint32_t> height) {
  return cloud::upload_screenshot(state, dir.path, *services.clipboard, path, width, height);
}

// Unlike the two wrappers below, this one needs no audio conversion and so takes no sharing
// services.
auto upload_export(library::Library& library, cloud::Cloud& state, cloud::ExportUploadOptions options) {
  return cloud::upload_export(library, state, options);
}

// The conversion service is dereferenced here, so services.audio_conversion must be set before
// this command or sync_project runs.
auto upload_published(library::Library& library, cloud::Cloud& state, const cloud::SharingServices& services,
                      cloud::UploadOptions options) {
  return cloud::upload_published(library, state, *services.audio_conversion, options);
}

auto sync_project(library::Library& library, cloud::Cloud& state, const cloud::SharingServices& services,
                  cloud::SyncOptions options) {
  return cloud::sync_project_to_cloud(library, state, *services.audio_conversion, options);
}

}  // namespace

std::vector<CommandSpec> sharing_commands() {
  std::vector<CommandSpec> rows;
  // The cloud state comes before the folder, matching the wrapper's parameters; in the three rows
  // below the library comes first and the cloud second.
  rows.push_back(task("upload_screenshot", &upload_screenshot, state<cloud::Cloud>("Cloud"),
                      state<screenshots::ScreenshotDir>("ScreenshotDir"), service<SystemServices>("SystemServices"),
                      arg<std::string>("path"), optional_arg<std::uint32_t>("width"),
                      optional_arg<std::uint32_t>("height"))
                     .blocking());
  rows.push_back(task("upload_export", &upload_export, state<library::Library>("Library"), state<cloud::Cloud>("Cloud"),
                      arg<cloud::ExportUploadOptions>("options"))
                     .blocking());
  rows.push_back(task("upload_published", &upload_published, state<library::Library>("Library"),
                      state<cloud::Cloud>("Cloud"), service<cloud::SharingServices>("SharingServices"),
                      arg<cloud::UploadOptions>("options"))
                     .blocking());
  // The command is called sync_project, while the cloud function behind the wrapper is
  // sync_project_to_cloud.
  rows.push_back(task("sync_project", &sync_project, state<library::Library>("Library"), state<cloud::Cloud>("Cloud"),
                      service<cloud::SharingServices>("SharingServices"), arg<cloud::SyncOptions>("options"))
                     .blocking());
  return rows;
}

}  // namespace vantorix::app::commands
