#include "cloud/sharing/sync/project_sync.h"

#include "cloud/sharing/publishing/audio_export_upload.h"
#include "cloud/sharing/publishing/audio_key.h"
#include "cloud/sharing/publishing/client_transcript.h"
#include "cloud/sharing/publishing/copy_ownership.h"
#include "cloud/sharing/publishing/new_cloud_video.h"
#include "cloud/sharing/publishing/thumbnail_upload.h"
#include "cloud/sharing/publishing/video_description.h"
#include "cloud/sharing/skipped_step.h"
#include "cloud/sharing/storage/storage_upload.h"
#include "cloud/sharing/storage/upload_progress.h"
#include "cloud/sharing/sync/sync_apply.h"
#include "cloud/sharing/sync/sync_error.h"
#include "cloud/sharing/sync/sync_status.h"
#include "cloud/sharing/sync/sync_target.h"
#include "cloud/tokens.h"
#include "common/app_error.h"
#include "common/clock.h"
#include "library/project/project_store.h"
#include "library/project/record_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::cloud {
namespace {

using common::AppError;
using common::Result;
namespace fs = std::filesystem;

// The failure of a backend call of the sync, in the words the person can act on.
AppError described(const AppError& error) {
  const std::string text = error.display();
  std::string sentence = describe_sync_error(text);
  if (sentence == text) return error;
  return AppError::message(std::move(sentence));
}

// The video's status for the scope; fails with the query's failure, described.
Result<Status> sync_status(const Cloud& cloud, const TenantScope& scope, const std::string& video_id) {
  json::Value args = json::Value::object();
  args.set("videoId", video_id);
  auto value = call_cloud_function(cloud, {"query", kSyncStatusQuery, std::move(args), scope});
  if (!value) return described(value.error());
  auto status = read_sync_status_reply(*value);
  if (!status) return described(AppError::project_data(status.error()));
  return std::move(*status);
}

// What the media of a replaced video go with, beside the published file.
struct ReplacedMedia {
  std::optional<std::string> audio_key;  // of the sound the video has afterwards, when known
  std::optional<EditTranscript> transcript;
};

// The thumbnail and the sound for a replaced video. The sound is sent again only when the kept
// ranges changed since it was last sent; the local transcript goes along only with new sound.
ReplacedMedia attach_replaced_media(const Cloud& cloud, platform::AudioConversion& conversion,
                                    const library::Project& project, const fs::path& folder, const SyncTarget& target,
                                    const TenantScope& scope, json::Value& args) {
  if (auto thumbnail = upload_project_thumbnail(cloud, project.id, folder, project.files.thumbnail, scope)) {
    args.set("thumbnailStorageId", std::move(*thumbnail));
  }
  const library::PublishedFile& published = *project.published;
  std::string audio_key = describe_audio_ranges(published);
  if (project.cloud && project.cloud->audio_key == audio_key) {
    args.set("keepAudio", true);
    return {std::move(audio_key), std::nullopt};
  }
  auto audio = upload_published_audio(cloud, conversion, project, folder, scope, target.video_id,
                                      "updating without transcript audio");
  if (!audio) return {};
  args.set("audioStorageId", std::move(*audio));
  ReplacedMedia media{std::move(audio_key), edit_transcript(folder, *published.audio_ranges)};
  // The backend then leaves the transcript to the one sent after the update.
  if (media.transcript) args.set(std::string(kSkipTranscription), true);
  return media;
}

// The update as the record keeps it once the video has it.
struct SyncStamp {
  const SyncTarget& target;
  std::uint64_t web_revision = 0;
  std::uint64_t published_revision = 0;
  std::optional<std::string> audio_key;
  std::vector<VersionRevision> version_revisions;
};

// Applied to the record as it is when the update ends: other commands may have changed it
// meanwhile. A link that now names another video is left alone, as it does not hold this one.
void stamp_synced(library::Project& record, const SyncStamp& stamp) {
  if (stamp.target.kind == kSyncEdits) {
    if (record.origin && record.origin->video_id == stamp.target.video_id) {
      record.origin->web_revision = stamp.web_revision;
      record.origin->synced_revision = stamp.published_revision;
      record.origin->synced_at = common::now_unix_ms();
    }
  } else if (record.cloud && record.cloud->video_id == stamp.target.video_id) {
    record.cloud->web_revision = stamp.web_revision;
    record.cloud->edit_revision = stamp.published_revision;
    record.cloud->uploaded_at = common::now_unix_ms();
    record.cloud->audio_key = stamp.audio_key;
  }
  for (const VersionRevision& revision : stamp.version_revisions) {
    for (library::ProjectVersion& version : record.versions) {
      if (version.id == revision.version_id) version.web_revision = revision.web_revision;
    }
  }
}

Result<SyncReply> unchanged_reply(const library::Library& library, library::Project project, std::uint64_t web_revision,
                                  std::string video_url) {
  auto entry = library::build_project_entry(library, std::move(project));
  if (!entry) return entry.error();
  return SyncReply{std::string(kSyncConflict), std::move(*entry), web_revision, std::move(video_url)};
}

}  // namespace

Result<SyncReply> sync_project_to_cloud(const library::Library& library, const Cloud& cloud,
                                        platform::AudioConversion& audio_conversion, const SyncOptions& options) {
  auto project = library::read_project_file(library, options.id);
  if (!project) return project.error();
  if (!project->published) return AppError::message(std::string(kPublishBeforeUpdating));
  const library::PublishedFile published = *project->published;
  if (published.edit_revision != project->edit_revision) return AppError::message(std::string(kEditedSincePublishing));
  const std::string web_url = cloud_settings_snapshot(cloud).web_url;
  const std::optional<SyncTarget> target = resolve_sync_target(*project, web_url);
  if (!target) return AppError::message(std::string(kNotLinkedOnThisSite));
  const bool is_edits = target->kind == kSyncEdits;
  std::string video_url =
      !project->cloud || is_edits ? video_page_url(web_url, target->video_id) : project->cloud->share_url;

  emit_upload_stage(cloud.shell(), options.id, "signing-in");
  // Every call and upload below goes to the organisation active now, whatever the person
  // switches to meanwhile.
  auto active = active_tenant_token(cloud, kBackendWindowWait);
  if (!active) return active.error();
  const TenantScope scope = active->second;
  if (!belongs_to_scope(target->org_id, scope)) {
    return AppError::message(tenant_mismatch_message("video", target->org_name));
  }
  auto status = sync_status(cloud, scope, target->video_id);
  if (!status) return status.error();
  if (!status->can_update) return AppError::message(std::string(kMayOnlyWatch));
  const std::uint64_t remote = remote_revision(status->edit_revision);
  if (!options.overwrite && remote != target->web_revision) {
    return unchanged_reply(library, std::move(*project), remote, std::move(video_url));
  }
  // Refused before the file goes to storage, where it would stay with nothing to use it.
  if (is_edits && !project->edit_state) return AppError::message(std::string(kMakeAnEditFirst));

  auto folder = library::project_dir_for_id(library, options.id);
  if (!folder) return folder.error();
  auto published_path = library::record_file_path(*folder, published.file);
  if (!published_path) return published_path.error();
  auto storage_id = upload_to_storage_for_video(
      cloud, {options.id, *published_path, published.file, published.mime_type, "video", scope}, target->video_id);
  if (!storage_id) return storage_id.error();
  json::Value args = sync_apply_arguments(*target, options, published, std::move(*storage_id));
  ReplacedMedia media;
  if (is_edits) {
    add_edit_arguments(args, *project);
  } else {
    media = attach_replaced_media(cloud, audio_conversion, *project, *folder, *target, scope, args);
  }

  emit_upload_stage(cloud.shell(), options.id, "updating");
  auto applied = apply_sync(cloud, scope, std::move(args), remote);
  if (!applied) return applied.error();
  if (applied->was_edited_on_web) {
    return unchanged_reply(library, std::move(*project), applied->web_revision, std::move(video_url));
  }
  if (media.transcript) {
    emit_upload_stage(cloud.shell(), options.id, "transcript");
    auto saved = save_client_transcript(cloud, scope, target->video_id, *media.transcript);
    if (!saved) note_skipped_step("updated without the local transcript", saved.error());
  }
  send_video_description(cloud, scope, target->video_id, project->description, "updated without the description");

  const SyncStamp stamp{*target, applied->web_revision, published.edit_revision, std::move(media.audio_key),
                        std::move(applied->version_revisions)};
  auto saved = library::change_project(library, options.id, [&stamp](library::Project& record, const fs::path&) {
    stamp_synced(record, stamp);
    return Result<void>{};
  });
  if (!saved) return saved.error();
  emit_upload_stage(cloud.shell(), options.id, "done");
  auto entry = library::build_project_entry(library, std::move(*saved));
  if (!entry) return entry.error();
  return SyncReply{std::string(kSynced), std::move(*entry), applied->web_revision, std::move(video_url)};
}

}  // namespace vantorix::cloud
