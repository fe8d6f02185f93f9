/*
 * Queries the backend for a video, then for its viewing figures, and combines the two replies into
 * one status. A refusal worded as a missing or foreign video and a null reply both become the gone
 * state, while another failure of the first query is returned as an error. The second query runs
 * only when the first gave a video.
 */
#include "cloud/video_settings/cloud_video_fetch.h"

#include "cloud/sharing/skipped_step.h"
#include "cloud/tokens.h"
#include "cloud/video_settings/video_settings_reply.h"
#include "common/ascii_case.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace vantorix::cloud {
namespace {

constexpr std::string_view kGetVideo = "videos:get";
constexpr std::string_view kVideoAnalytics = "videos:analytics";

// Phrases of the backend's refusals of a video that is not there for this person, whatever the
// letter case.
constexpr std::array<std::string_view, 3> kGonePhrases = {"not found", "not authorized", "argumentvalidationerror"};

bool says_video_is_gone(const common::AppError& error) {
  // The phrases are in lower case, so the text is lowered to match: "Video Not Found" then
  // contains "not found".
  const std::string text = common::ascii_lower(error.display());
  for (std::string_view phrase : kGonePhrases) {
    if (text.find(phrase) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

common::Result<CloudVideoStatus> fetch_cloud_video_settings(const Cloud& cloud, const library::CloudCopy& copy,
                                                            const TenantScope& scope) {
  // Copied before the calls, so the share link is built on the address in force when the fetch
  // began.
  const std::string web_url = cloud_settings_snapshot(cloud).web_url;
  const json::Value args = json::Value::object({{"videoId", copy.video_id}});
  auto video = call_cloud_function(cloud, {"query", kGetVideo, args, scope});
  if (!video) {
    if (says_video_is_gone(video.error())) return CloudVideoStatus{CopyGone{std::string(kCopyDeletedOrElsewhere)}};
    return video.error();
  }
  // A null reply is a successful call and so passes the test above.
  if (video->is_null()) return CloudVideoStatus{CopyGone{std::string(kCopyDeleted)}};

  // Stays empty when the query fails, which gives settings without analytics.
  std::optional<json::Value> analytics;
  auto counted = call_cloud_function(cloud, {"query", kVideoAnalytics, args, scope});
  if (counted) {
    analytics = std::move(*counted);
  } else {
    note_skipped_step("video settings without analytics", counted.error());
  }
  return CloudVideoStatus{CopyReady{read_cloud_video_settings(*video, analytics, web_url)}};
}

}  // namespace vantorix::cloud
