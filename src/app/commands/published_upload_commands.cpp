/*
 * Offers the upload of a published video as one blocking task. The row supplies the library, the
 * cloud state and the sharing services, and the wrapper hands them to the cloud code together with
 * the caller's upload options.
 */
#include "app/commands/published_upload_commands.h"

#include "app/dispatch/command_binding.h"
#include "cloud/cloud.h"
#include "cloud/sharing/published_upload.h"
#include "cloud/sharing/sharing_services.h"
#include "cloud/sharing/upload_options.h"
#include "library/project/library.h"

namespace vantorix::app::commands {
namespace {

// Only the audio conversion is taken from the services; it must be set, since it is dereferenced
// here.
auto upload_published(library::Library& library, cloud::Cloud& state, const cloud::SharingServices& services,
                      cloud::UploadOptions options) {
  return cloud::upload_published(library, state, *services.audio_conversion, options);
}

}  // namespace

std::vector<CommandSpec> published_upload_commands() {
  std::vector<CommandSpec> rows;
  rows.push_back(task("upload_published", &upload_published, state<library::Library>("Library"),
                      state<cloud::Cloud>("Cloud"), service<cloud::SharingServices>("SharingServices"),
                      arg<cloud::UploadOptions>("options"))
                     .blocking());
  return rows;
}

}  // namespace vantorix::app::commands
