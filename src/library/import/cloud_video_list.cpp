/*
 * Fetches the backend's list of videos and converts it element by element. The network call yields
 * one JSON value, and the pure converter turns each element into an entry or drops it, which keeps
 * the order of the rest.
 */
#include "library/import/cloud_video_list.h"

#include "cloud/tokens.h"
#include "library/import/cloud_reply_values.h"
#include "library/project/project.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vantorix::library {
namespace {

// An audience outside this list is reported as none instead of being passed on.
constexpr std::array<std::string_view, 4> kAudiences = {"org", "people", "private", "workspace"};

}  // namespace

std::optional<CloudVideoEntry> cloud_video_entry(const json::Value& video) {
  auto id = reply_text(video, "_id");
  // The id is the one member an entry cannot do without, since an import asks for the video by it;
  // the others have a fallback.
  if (!id) return std::nullopt;
  CloudVideoEntry entry;
  entry.id = *std::move(id);
  entry.title = reply_text(video, "title").value_or(std::string(kUntitledRecording));
  entry.duration_ms = reply_count(video, "durationMs");
  entry.mode = reply_text(video, "mode").value_or(std::string(kModeScreen));
  entry.created_at = reply_count(video, "createdAt");
  entry.thumbnail_url = reply_text(video, "thumbnailUrl");
  entry.transcript_status = reply_text(video, "transcriptStatus");
  auto audience = reply_text(video, "audience");
  if (audience && std::ranges::find(kAudiences, *audience) != kAudiences.end()) entry.audience = std::move(audience);
  return entry;
}

common::Result<std::vector<CloudVideoEntry>> list_cloud_videos(const cloud::Cloud& cloud) {
  auto listed = cloud::call_cloud_function(cloud, {"query", kListCloudVideos, json::Value::object(), std::nullopt});
  if (!listed) return listed.error();
  std::vector<CloudVideoEntry> entries;
  if (!listed->is_array()) return entries;
  for (const json::Value& video : listed->as_array()) {
    if (auto entry = cloud_video_entry(video)) entries.push_back(*std::move(entry));
  }
  return entries;
}

}  // namespace vantorix::library
