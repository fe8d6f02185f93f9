#pragma once

#include "cloud/cloud.h"
#include "cloud/sharing/sync/sync_options.h"
#include "cloud/sharing/sync/sync_target.h"
#include "cloud/tenant_scope.h"
#include "common/json/json.h"
#include "common/result.h"
#include "library/export/published_file.h"
#include "library/project/project.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The backend's side of a sync: the action "desktopSync:apply", which hands a cloud video the
// published file as its next edit or its new media, and what it answers.
// Thread-safe; apply_sync blocks on the network.
namespace vantorix::cloud {

inline constexpr std::string_view kSyncApply = "desktopSync:apply";
inline constexpr std::string_view kUpdateFailed = "The update failed";

// What every update sends: `videoId`, `kind`, `expectedRevision` (the revision this computer
// knew), `overwrite`, `storageId`, the published `mimeType` and `durationMs` (at least 1), and
// `width` and `height` when both are known. Callers add the keys of their kind.
json::Value sync_apply_arguments(const SyncTarget& target, const SyncOptions& options,
                                 const library::PublishedFile& published, std::string storage_id);

// For the video a project was imported from: the project's `editState` (it has one) and
// `zoomEffects`, and the keys of its versions payload.
void add_edit_arguments(json::Value& args, const library::Project& project);

// A version's revision on the web after the update.
struct VersionRevision {
  std::string version_id;
  std::uint64_t web_revision = 0;
};

struct AppliedSync {
  // The backend refused because the video was edited on the web since `expectedRevision`.
  bool was_edited_on_web = false;
  // The video's new revision (the reply's, else the status revision plus 1); on a refusal
  // because it was edited on the web, its current one (the refusal's, else the status revision).
  std::uint64_t web_revision = 0;
  std::vector<VersionRevision> version_revisions;
};

// Calls the action for the scope. `status_revision` is the revision the status query gave.
// Fails with a refusal's text (its error data as text, else its `message`, else "The update
// failed", as describe_sync_error words it), or a failed call's sentence unchanged.
common::Result<AppliedSync> apply_sync(const Cloud& cloud, const TenantScope& scope, json::Value args,
                                       std::uint64_t status_revision);

}  // namespace vantorix::cloud
