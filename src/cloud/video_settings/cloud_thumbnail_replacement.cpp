/*
 * Finds the project's cloud copy, stores the project's thumbnail file with the backend and then
 * names the stored file as the video's thumbnail. The last call needs the storage id that the
 * upload returns, so the order is fixed, and the first step that fails ends the run with its
 * error.
 */
#include "cloud/video_settings/cloud_thumbnail_replacement.h"

#include "cloud/sharing/publishing/thumbnail_upload.h"
#include "cloud/tokens.h"
#include "cloud/video_settings/cloud_copy_lookup.h"
#include "library/project/project_store.h"

#include <optional>
#include <string>
#include <utility>

namespace vantorix::cloud {
namespace {

namespace json = common::json;

constexpr std::string_view kReplaceThumbnail = "videoActions:replaceThumbnail";

}  // namespace

common::Result<void> upload_cloud_thumbnail(const library::Library& library, const Cloud& cloud,
                                            std::string_view project_id) {
  auto found = find_copy_to_change(library, cloud, project_id);
  if (!found) return found.error();
  const std::optional<std::string>& thumbnail = found->project.files.thumbnail;
  // Tested before the upload, so a project without a thumbnail sends nothing to storage.
  if (!thumbnail) return common::AppError::message(std::string(kNoThumbnailYet));
  auto folder = library::project_dir_for_id(library, project_id);
  if (!folder) return folder.error();

  // The scope found with the copy serves both this upload and the replacement call, so both are
  // made for the same organisation.
  auto storage_id = store_project_thumbnail(cloud, kSettingsThumbnailProgressKey, *folder, *thumbnail, found->scope);
  if (!storage_id) return storage_id.error();
  json::Value args = json::Value::object({{"videoId", found->copy.video_id}, {"storageId", std::move(*storage_id)}});
  // The reply names nothing the interface shows.
  auto replaced = call_cloud_function(cloud, {"action", kReplaceThumbnail, std::move(args), found->scope});
  if (!replaced) return replaced.error();
  return {};
}

}  // namespace vantorix::cloud
