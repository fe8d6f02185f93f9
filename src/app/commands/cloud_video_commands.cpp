/*
 * Declares the commands for a project's cloud video, with each row bound straight to a cloud or
 * library function. There are no adapters here, so the bindings must match those functions' own
 * parameters in order: the library, the cloud state, the project id, then what the command adds.
 */
#include "app/commands/cloud_video_commands.h"

#include "app/dispatch/command_binding.h"
#include "cloud/cloud.h"
#include "cloud/video_settings/cloud_thumbnail_replacement.h"
#include "cloud/video_settings/cloud_video_change.h"
#include "cloud/video_settings/cloud_video_settings.h"
#include "common/json/json.h"
#include "library/enhance/enhance_call.h"
#include "library/project/library.h"

#include <string>

namespace vantorix::app::commands {

std::vector<CommandSpec> cloud_video_commands() {
  std::vector<CommandSpec> rows;
  rows.push_back(task("cloud_video_settings", &cloud::cloud_video_settings, state<library::Library>("Library"),
                      state<cloud::Cloud>("Cloud"), arg<std::string>("id"))
                     .blocking());
  rows.push_back(task("update_cloud_video", &cloud::update_cloud_video, state<library::Library>("Library"),
                      state<cloud::Cloud>("Cloud"), arg<std::string>("id"), arg<cloud::CloudVideoChange>("change"))
                     .blocking());
  rows.push_back(task("upload_cloud_thumbnail", &cloud::upload_cloud_thumbnail, state<library::Library>("Library"),
                      state<cloud::Cloud>("Cloud"), arg<std::string>("id"))
                     .blocking());
  // The call arrives as a library::EnhanceCall, not as free text, and args may be left out. The
  // function belongs to the library, yet it needs the cloud state as well.
  rows.push_back(task("enhance_call", &library::enhance_call, state<library::Library>("Library"),
                      state<cloud::Cloud>("Cloud"), arg<std::string>("id"), arg<library::EnhanceCall>("call"),
                      optional_arg<common::json::Value>("args"))
                     .blocking());
  return rows;
}

}  // namespace vantorix::app::commands
