/*
 * Chooses the video a sync updates by building up to two candidates, the imported video and the
 * shared copy, and comparing when each was last exchanged. A link to another server yields no
 * candidate, so it cannot win by being newer.
 */
#include "cloud/sharing/sync/sync_target.h"

#include "cloud/server_url.h"

#include <utility>

namespace vantorix::cloud {
namespace {

struct Candidate {
  SyncTarget target;
  std::uint64_t time_ms = 0;  // when this computer last sent or received the video
};

std::optional<Candidate> imported_video(const library::Project& project, std::string_view web_url) {
  if (!project.origin) return std::nullopt;
  const library::ProjectOrigin& origin = *project.origin;
  if (origin.kind != library::kOriginKindCloud || !origin.video_id || !origin.server ||
      !same_server_url(*origin.server, web_url)) {
    return std::nullopt;
  }
  // A missing web revision becomes 0, so a video whose remote revision is above 0 is answered as a
  // conflict unless the sync overwrites.
  return Candidate{
      {*origin.video_id, origin.org_id, origin.org_name, std::string(kSyncEdits), origin.web_revision.value_or(0)},
      origin.synced_at.value_or(project.created_at)};
}

std::optional<Candidate> shared_copy(const library::Project& project, std::string_view web_url) {
  if (!project.cloud || !same_server_url(project.cloud->server, web_url)) return std::nullopt;
  const library::CloudCopy& copy = *project.cloud;
  return Candidate{
      {copy.video_id, copy.org_id, copy.org_name, std::string(kSyncReplace), copy.web_revision.value_or(0)},
      copy.uploaded_at};
}

}  // namespace

std::optional<SyncTarget> resolve_sync_target(const library::Project& project, std::string_view web_url) {
  std::optional<Candidate> imported = imported_video(project, web_url);
  std::optional<Candidate> shared = shared_copy(project, web_url);
  // A tie goes to the imported video: with both times at 1000 it is chosen, and the shared copy
  // needs at least 1001.
  if (shared && (!imported || shared->time_ms > imported->time_ms)) return std::move(shared->target);
  if (imported) return std::move(imported->target);
  return std::nullopt;
}

}  // namespace vantorix::cloud
