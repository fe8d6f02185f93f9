#include "cloud/sharing/publishing/export_upload.h"

#include "cloud/sharing/publishing/copy_ownership.h"
#include "cloud/sharing/publishing/new_cloud_video.h"
#include "cloud/sharing/storage/upload_progress.h"
#include "cloud/tokens.h"
#include "common/app_error.h"
#include "library/export/export_names.h"
#include "library/project/project_store.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace vantorix::cloud {
namespace {

using common::AppError;
namespace fs = std::filesystem;

constexpr std::array<std::string_view, 3> kVideoSuffixes = {".mp4", ".mov", ".webm"};

// The recording's shared video, when this format can be tied to it: shared to this very site
// (the same text) and to the organisation the upload goes to.
std::optional<std::string> derived_from(const library::Project& project, const std::string& web_url,
                                        const TenantScope& scope) {
  if (!project.cloud || project.cloud->server != web_url) return std::nullopt;
  return belongs_to_scope(project.cloud->org_id, scope) ? std::optional(project.cloud->video_id) : std::nullopt;
}

}  // namespace

common::Result<ExportUploadReply> upload_export(const library::Library& library, const Cloud& cloud,
                                                const ExportUploadOptions& options) {
  if (!library::is_allowed_export_name(options.file_name, kVideoSuffixes)) {
    return AppError::message(std::string(library::kExportNameNotAllowed));
  }
  if (!is_export_aspect(options.aspect)) return AppError::message(std::string(kUnknownExportFormat));
  auto project = library::read_project_file(library, options.id);
  if (!project) return project.error();
  auto folder = library::project_dir_for_id(library, options.id);
  if (!folder) return folder.error();
  const fs::path file = *folder / "exports" / options.file_name;
  std::error_code missing;
  if (!fs::is_regular_file(file, missing)) return AppError::message(std::string(kSaveFormatFirst));

  emit_upload_stage(cloud.shell(), options.id, "signing-in");
  // The stored file and the video made of it belong to the organisation active now, whatever
  // the person switches to meanwhile.
  auto active = active_tenant_token(cloud, kBackendWindowWait);
  if (!active) return active.error();
  const TenantScope scope = active->second;
  const std::string mime_type = normalize_video_mime_type(options.mime_type);

  auto stored = store_video_file(cloud, options.id, file, options.file_name, mime_type, scope);
  if (!stored) return stored.error();

  emit_upload_stage(cloud.shell(), options.id, "creating");
  const std::string web_url = cloud_settings_snapshot(cloud).web_url;
  json::Value plain =
      create_video_arguments({export_video_title(options.title, project->title), std::move(*stored),
                              std::max(options.duration_ms, kLeastVideoDurationMs), project->mode, mime_type});
  const auto derived = derived_from(*project, web_url, scope);
  json::Value args = plain;
  if (derived) {
    args.set("derivedFromVideoId", *derived);
    args.set("derivedAspect", options.aspect);
  }
  auto video_id = create_cloud_video(cloud, scope, std::move(args));
  // A site that does not know derived videos still takes the format as a video of its own.
  if (!video_id && derived) video_id = create_cloud_video(cloud, scope, std::move(plain));
  if (!video_id) return video_id.error();

  ExportUploadReply reply{*video_id, video_page_url(web_url, *video_id)};
  if (options.make_public) {
    auto shared = share_cloud_video(cloud, scope, web_url, *video_id);
    if (!shared) return shared.error();
    reply.share_url = std::move(*shared);
  }
  emit_upload_stage(cloud.shell(), options.id, "done");
  return reply;
}

}  // namespace vantorix::cloud
