/*
 * Makes at most one update call for a video that already exists; a failure ends in a skipped-step
 * note, so the caller has no result to check.
 */
#include "cloud/sharing/publishing/video_description.h"

#include "cloud/sharing/skipped_step.h"
#include "cloud/tokens.h"
#include "common/json/json.h"

#include <utility>

namespace vantorix::cloud {

void send_video_description(const Cloud& cloud, const TenantScope& scope, std::string_view video_id,
                            const std::optional<std::string>& description, std::string_view skipped_as) {
  // An empty description counts as none: no call is made, so it cannot be used to clear a
  // description already set.
  if (!description || description->empty()) return;
  common::json::Value args = common::json::Value::object();
  args.set("videoId", std::string(video_id));
  args.set("description", *description);
  auto updated = call_cloud_function(cloud, {"mutation", kUpdateVideo, std::move(args), scope});
  if (!updated) note_skipped_step(skipped_as, updated.error());
}

}  // namespace vantorix::cloud
