/*
 * Turns a local file into a cloud video in steps that feed each other: the upload gives the
 * storage id and size, these go into the creation arguments, creation gives the video id, and
 * sharing turns that id into a link. No state is kept between the calls, so the caller runs them
 * in this order and passes the same scope to each. A step that fails returns its error and undoes
 * nothing done before it.
 */
#include "cloud/sharing/publishing/new_cloud_video.h"

#include "cloud/sharing/storage/storage_upload.h"
#include "cloud/tokens.h"
#include "common/app_error.h"

#include <system_error>
#include <utility>

namespace vantorix::cloud {

common::Result<StoredVideo> store_video_file(const Cloud& cloud, std::string_view progress_key,
                                             const std::filesystem::path& file, std::string_view file_name,
                                             std::string_view content_type, const TenantScope& scope) {
  auto storage_id = upload_to_storage(
      cloud, {std::string(progress_key), file, std::string(file_name), std::string(content_type), "video", scope});
  if (!storage_id) return storage_id.error();
  std::error_code error;
  // With an error code passed in, a failure is reported there instead of thrown; the size returned
  // is then the largest std::uintmax_t, so `error` must be checked before the size is used.
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return common::AppError::file(error);
  return StoredVideo{std::move(*storage_id), static_cast<std::uint64_t>(size)};
}

json::Value create_video_arguments(const NewCloudVideo& video) {
  json::Value args = json::Value::object();
  args.set("title", video.title);
  args.set("storageId", video.stored.storage_id);
  args.set("durationMs", video.duration_ms);
  args.set("mode", video.project_mode == "camera" ? "camera" : "screen");
  args.set("mimeType", video.mime_type);
  args.set("sizeBytes", video.stored.size_bytes);
  return args;
}

// The arguments are taken by value and handed on, so a caller that may have to try again passes a
// copy first, as create_published_video does before it drops a refused key.
common::Result<std::string> create_cloud_video(const Cloud& cloud, const TenantScope& scope, json::Value arguments) {
  auto created = call_cloud_function_create(cloud, {"action", kCreateVideo, std::move(arguments), scope});
  if (!created) return created.error();
  return std::move(created->video_id);
}

std::string video_page_url(std::string_view web_url, std::string_view video_id) {
  return std::string(web_url) + "/videos/" + std::string(video_id);
}

std::string share_page_url(std::string_view web_url, std::string_view share_token) {
  return std::string(web_url) + "/v/" + std::string(share_token);
}

common::Result<std::string> share_cloud_video(const Cloud& cloud, const TenantScope& scope, std::string_view web_url,
                                              std::string_view video_id) {
  json::Value visibility = json::Value::object();
  visibility.set("videoId", std::string(video_id));
  visibility.set("visibility", "public");
  auto shared = call_cloud_function_visibility(cloud, {"action", kSetVisibility, std::move(visibility), scope});
  if (!shared) return shared.error();
  // A missing token is not a failure: the visibility call has already succeeded, so the caller
  // still gets an address to record.
  if (shared->share_token) return share_page_url(web_url, *shared->share_token);
  return video_page_url(web_url, video_id);
}

}  // namespace vantorix::cloud
