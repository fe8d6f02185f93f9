#pragma once

#include "cloud/cloud.h"
#include "cloud/sharing/sync/sync_options.h"
#include "common/json/json.h"
#include "common/result.h"
#include "library/project/library.h"
#include "library/project/project_entry.h"
#include "platform/audio_conversion.h"

#include <cstdint>
#include <string>
#include <string_view>

// Updating the cloud video a project is linked to with the project's latest published edit,
// instead of making a new one: a project imported from a cloud video sends that video its edits
// as the next version ("edits"); a project shared from this computer replaces its shared video's
// media ("replace"). Either way the video keeps its id, link, comments and views.
// Thread-safe; blocks its thread for the whole update (run it on the pool for blocking work).
namespace vantorix::cloud {

inline constexpr std::string_view kPublishBeforeUpdating = "Publish the video before updating it on Vantorix";
inline constexpr std::string_view kEditedSincePublishing =
    "You have edited since publishing. Publish latest, then update.";
inline constexpr std::string_view kNotLinkedOnThisSite =
    "This recording isn't linked to a video on this Vantorix site. Use Share to upload it.";
inline constexpr std::string_view kMayOnlyWatch =
    "You can watch this video but not change it. Ask its owner or an organization admin, or use Share to save "
    "your version as a new video.";
inline constexpr std::string_view kMakeAnEditFirst = "Make an edit before updating the Vantorix video";

inline constexpr std::string_view kSynced = "synced";
// The video was edited on the web since this computer last synced it: nothing was sent, and the
// person may confirm an update that overwrites it.
inline constexpr std::string_view kSyncConflict = "conflict";

struct SyncReply {
  std::string status;  // "synced" or "conflict"
  // The project as stored after the update; as it was, unchanged, on a conflict.
  library::ProjectEntry project;
  // The video's new revision, or on a conflict its current one.
  std::uint64_t web_revision = 0;
  // Where the person watches the video.
  std::string video_url;
};
constexpr auto json_record(json::Tag<SyncReply>) {
  return json::record<SyncReply>(
      "SyncReply", json::required("status", &SyncReply::status), json::required("project", &SyncReply::project),
      json::required("webRevision", &SyncReply::web_revision), json::required("videoUrl", &SyncReply::video_url));
}

// Fails, before anything is sent, with the project's reading errors, "Publish the video before
// updating it on Vantorix", "You have edited since publishing. Publish latest, then update.",
// "This recording isn't linked to a video on this Vantorix site. Use Share to upload it.", the
// token machinery's sentence, "This video was uploaded to {}. Switch to it to update it.", the
// status query's failure (as describe_sync_error words it), the watch-only sentence, or "Make an
// edit before updating the Vantorix video" (an imported video without an edit state); then with
// the uploader's sentence or the update's refusal (as describe_sync_error words it, "The update
// failed" when the backend says nothing). A refusal because the video was edited on the web is
// the reply "conflict", not a failure. After the update the project's saving errors are
// returned although the video is already updated. Only a successful update changes the project.
// Reports its stages as "upload-progress" events of the project.
common::Result<SyncReply> sync_project_to_cloud(const library::Library& library, const Cloud& cloud,
                                                platform::AudioConversion& audio_conversion,
                                                const SyncOptions& options);

}  // namespace vantorix::cloud
