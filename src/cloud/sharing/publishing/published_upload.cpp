#include "cloud/sharing/publishing/published_upload.h"

#include "cloud/account_snapshot.h"
#include "cloud/server_url.h"
#include "cloud/sharing/publishing/audio_export_upload.h"
#include "cloud/sharing/publishing/audio_key.h"
#include "cloud/sharing/publishing/client_transcript.h"
#include "cloud/sharing/publishing/copy_ownership.h"
#include "cloud/sharing/publishing/new_cloud_video.h"
#include "cloud/sharing/publishing/thumbnail_upload.h"
#include "cloud/sharing/publishing/video_description.h"
#include "cloud/sharing/skipped_step.h"
#include "cloud/sharing/storage/upload_progress.h"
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

// What the steps before the video's creation produced beside the video itself.
struct Attachments {
  std::optional<std::string> thumbnail_storage_id;
  std::optional<std::string> audio_storage_id;
  std::optional<EditTranscript> transcript;
};

// The transcript made on this computer on the published edit's timeline; only an edit that says
// which ranges it keeps can be mapped.
std::optional<EditTranscript> published_transcript(const library::PublishedFile& published, const fs::path& folder) {
  if (!published.audio_ranges || published.audio_ranges->empty()) return std::nullopt;
  return edit_transcript(folder, *published.audio_ranges);
}

json::Value published_video_arguments(const library::Project& project, StoredVideo stored,
                                      const Attachments& attachments, const UploadOptions& options) {
  const library::PublishedFile& published = *project.published;
  json::Value args = create_video_arguments(
      {project.title, std::move(stored), published.duration_ms, project.mode, published.mime_type});
  if (attachments.thumbnail_storage_id) args.set("thumbnailStorageId", *attachments.thumbnail_storage_id);
  if (attachments.audio_storage_id) args.set("audioStorageId", *attachments.audio_storage_id);
  if (options.width && options.height) {
    args.set("width", *options.width);
    args.set("height", *options.height);
  }
  // The backend then leaves the transcript to the one sent after the video is created.
  if (attachments.transcript) args.set(std::string(kSkipTranscription), true);
  return args;
}

// A backend from before client transcripts refuses the key by name: the video is made without it.
Result<std::string> create_published_video(const Cloud& cloud, const TenantScope& scope, json::Value args) {
  auto video_id = create_cloud_video(cloud, scope, args);
  if (!video_id && args.find(kSkipTranscription) != nullptr &&
      video_id.error().display().find(kSkipTranscription) != std::string::npos) {
    args.erase(kSkipTranscription);
    video_id = create_cloud_video(cloud, scope, std::move(args));
  }
  return video_id;
}

// Where the video went, as the copy records it.
struct CloudVideo {
  std::string video_id;
  std::string share_url;
  std::string web_url;
};

library::CloudCopy new_cloud_copy(const Cloud& cloud, const library::PublishedFile& published, CloudVideo video,
                                  const TenantScope& scope, std::optional<std::string> audio_key) {
  library::CloudCopy copy;
  copy.video_id = std::move(video.video_id);
  copy.share_url = std::move(video.share_url);
  copy.server = std::move(video.web_url);
  copy.edit_revision = published.edit_revision;
  copy.uploaded_at = common::now_unix_ms();
  if (const std::string* organization = scope_organization(scope)) copy.org_id = *organization;
  // Named by the pinned id rather than by whichever organisation is active now: the person may
  // have switched while the upload ran, and the copy must name the organisation that holds it.
  copy.org_name = org_name_of(account_snapshot(cloud), copy.org_id);
  copy.web_revision = 0;
  copy.audio_key = std::move(audio_key);
  return copy;
}

}  // namespace

Result<library::ProjectEntry> upload_published(const library::Library& library, const Cloud& cloud,
                                               platform::AudioConversion& audio_conversion,
                                               const UploadOptions& options) {
  auto project = library::read_project_file(library, options.id);
  if (!project) return project.error();
  if (!project->published) return AppError::message(std::string(kPublishBeforeSharing));
  const library::PublishedFile published = *project->published;
  auto folder = library::project_dir_for_id(library, options.id);
  if (!folder) return folder.error();
  auto published_path = library::record_file_path(*folder, published.file);
  if (!published_path) return published_path.error();

  emit_upload_stage(cloud.shell(), options.id, "signing-in");
  // Every upload and call below goes to the organisation active now, whatever the person
  // switches to meanwhile.
  auto active = active_tenant_token(cloud, kBackendWindowWait);
  if (!active) return active.error();
  const TenantScope scope = active->second;
  const std::string web_url = cloud_settings_snapshot(cloud).web_url;
  if (project->cloud && same_server_url(project->cloud->server, web_url) &&
      !belongs_to_scope(project->cloud->org_id, scope)) {
    return AppError::message(tenant_mismatch_message("recording", project->cloud->org_name));
  }

  auto stored = store_video_file(cloud, options.id, *published_path, published.file, published.mime_type, scope);
  if (!stored) return stored.error();
  Attachments attachments;
  attachments.thumbnail_storage_id =
      upload_project_thumbnail(cloud, options.id, *folder, project->files.thumbnail, scope);
  attachments.audio_storage_id = upload_published_audio(cloud, audio_conversion, *project, *folder, scope, std::nullopt,
                                                        "sharing without transcript audio");
  attachments.transcript = published_transcript(published, *folder);

  emit_upload_stage(cloud.shell(), options.id, "creating");
  auto video_id = create_published_video(cloud, scope,
                                         published_video_arguments(*project, std::move(*stored), attachments, options));
  if (!video_id) return video_id.error();
  if (attachments.transcript) {
    emit_upload_stage(cloud.shell(), options.id, "transcript");
    auto saved = save_client_transcript(cloud, scope, *video_id, *attachments.transcript);
    if (!saved) note_skipped_step("shared without the local transcript", saved.error());
  }
  send_video_description(cloud, scope, *video_id, project->description, "shared without the description");

  std::string share_url = video_page_url(web_url, *video_id);
  if (options.make_public) {
    emit_upload_stage(cloud.shell(), options.id, "sharing");
    auto shared = share_cloud_video(cloud, scope, web_url, *video_id);
    if (!shared) return shared.error();
    share_url = std::move(*shared);
  }

  // The audio key goes only with sound the web application has, so that an update can tell
  // whether to send the sound again.
  std::optional<std::string> audio_key;
  if (attachments.audio_storage_id) audio_key = describe_audio_ranges(published);
  library::CloudCopy copy =
      new_cloud_copy(cloud, published, {*video_id, std::move(share_url), web_url}, scope, std::move(audio_key));
  auto saved = library::change_project(library, options.id, [&copy](library::Project& record, const fs::path&) {
    record.cloud = std::move(copy);
    return Result<void>{};
  });
  if (!saved) return saved.error();
  emit_upload_stage(cloud.shell(), options.id, "done");
  return library::build_project_entry(library, std::move(*saved));
}

}  // namespace vantorix::cloud
