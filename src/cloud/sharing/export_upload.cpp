/*
 * Turns an exported video file of a recording into a video on the web application. Local checks
 * come first, then the file goes to storage, then a backend call creates the video from the
 * storage id, and a last optional call makes it public. One tenant scope, taken before the upload,
 * is passed to each of these steps, and stage events tell the interface how far the work is. A
 * failure returns at once and leaves what the earlier steps did in place.
 */
#include "cloud/sharing/export_upload.h"

#include "cloud/backend_call.h"
#include "cloud/sharing/storage_upload.h"
#include "cloud/sharing/upload_progress.h"
#include "cloud/tokens.h"
#include "common/app_error.h"
#include "library/export/export_names.h"
#include "library/project/project_store.h"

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

// These stages have no amount to show, so both progress numbers are sent as zero.
void emit_stage(const Cloud& cloud, const std::string& project_id, std::string_view stage) {
  emit_upload_progress(cloud.shell(), {project_id, std::string(stage), 0, 0});
}

// The recording's shared video, when this format can be tied to it: shared to this very site
// (the same text) and to the organisation the upload goes to (none on both sides counts).
std::optional<std::string> derived_from(const library::Project& project, const std::string& web_url,
                                        const TenantScope& scope) {
  // The addresses are compared as plain text, so one that differs only by a trailing slash ties
  // nothing.
  if (!project.cloud || project.cloud->server != web_url) return std::nullopt;
  const std::string* organization = scope_organization(scope);
  // With organisation A stored, only scope A matches; with none stored, a scope that has an
  // organisation does not match.
  const bool same_organization = project.cloud->org_id ? organization && *organization == *project.cloud->org_id
                                                       : organization == nullptr;
  return same_organization ? std::optional(project.cloud->video_id) : std::nullopt;
}

}  // namespace

common::Result<ExportUploadReply> upload_export(const library::Library& library, const Cloud& cloud,
                                                const ExportUploadOptions& options) {
  // The name becomes part of a path below, so it is checked before anything is read from disk.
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
  // With the error code overload a missing or unreadable path gives false instead of throwing, so
  // both end in the same message.
  if (!fs::is_regular_file(file, missing)) return AppError::message(std::string(kSaveFormatFirst));

  emit_stage(cloud, options.id, "signing-in");
  // The stored file and the video made of it belong to the organisation active now, whatever
  // the person switches to meanwhile.
  auto active = active_tenant_token(cloud, kBackendWindowWait);
  if (!active) return active.error();
  const TenantScope scope = active->second;
  // Normalised once, so that storage and the video's record are given the same type.
  const std::string mime_type = normalize_video_mime_type(options.mime_type);

  auto storage_id = upload_to_storage(cloud, {options.id, file, options.file_name, mime_type, "video", scope});
  if (!storage_id) return storage_id.error();
  std::error_code size_error;
  const std::uintmax_t size = fs::file_size(file, size_error);
  // On failure the size holds the largest possible value, so the error has to be looked at before
  // the size is used.
  if (size_error) return AppError::file(size_error);

  emit_stage(cloud, options.id, "creating");
  // Read once: the same address decides whether the video is derived and starts both links of the
  // reply.
  const std::string web_url = cloud_settings_snapshot(cloud).web_url;
  json::Value plain = json::Value::object();
  plain.set("title", export_video_title(options.title, project->title));
  plain.set("storageId", *storage_id);
  // A shorter duration, zero included, is raised to the least one.
  plain.set("durationMs", std::max(options.duration_ms, kLeastVideoDurationMs));
  // Any mode other than "camera" is sent as "screen".
  plain.set("mode", project->mode == "camera" ? "camera" : "screen");
  plain.set("mimeType", mime_type);
  plain.set("sizeBytes", static_cast<std::uint64_t>(size));
  const auto derived = derived_from(*project, web_url, scope);
  // A copy, because the first call consumes its arguments and the second attempt needs the plain
  // ones untouched.
  json::Value args = plain;
  if (derived) {
    args.set("derivedFromVideoId", *derived);
    args.set("derivedAspect", options.aspect);
  }
  auto created = call_cloud_function_create(cloud, {"action", "videoActions:create", std::move(args), scope});
  // A site that does not know derived videos still takes the format as a video of its own.
  if (!created && derived) {
    created = call_cloud_function_create(cloud, {"action", "videoActions:create", std::move(plain), scope});
  }
  if (!created) return created.error();

  ExportUploadReply reply{created->video_id, web_url + "/videos/" + created->video_id};
  if (options.make_public) {
    json::Value visibility = json::Value::object();
    visibility.set("videoId", created->video_id);
    visibility.set("visibility", "public");
    // The video exists by now; a failure here returns the error in place of the reply, so its id
    // is not passed on.
    auto shared =
        call_cloud_function_visibility(cloud, {"action", "videoShares:setVisibility", std::move(visibility), scope});
    if (!shared) return shared.error();
    // Without a token in the answer the reply still succeeds, just with no share link set.
    if (shared->share_token) reply.share_url = web_url + "/v/" + *shared->share_token;
  }
  // Sent on success only; after a failure the returned error is what ends the upload for the
  // caller.
  emit_stage(cloud, options.id, "done");
  return reply;
}

}  // namespace vantorix::cloud
