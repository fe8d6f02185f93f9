/*
 * Stores a project's thumbnail in one of two ways: store_project_thumbnail hands each failure back
 * to its caller, while upload_project_thumbnail wraps it and turns failures into an empty result.
 * The wrapper first settles whether there is a file to send, so that a project without one causes
 * no progress stage and no upload.
 */
#include "cloud/sharing/publishing/thumbnail_upload.h"

#include "cloud/sharing/skipped_step.h"
#include "cloud/sharing/storage/storage_upload.h"
#include "cloud/sharing/storage/upload_progress.h"
#include "library/project/record_file.h"

#include <system_error>
#include <utility>

namespace vantorix::cloud {

std::string_view thumbnail_content_type(std::string_view file_name) {
  // The type comes from the name alone, the content is not read: "a.png" gives "image/png", while
  // "a.PNG" and "a.webp" both give "image/jpeg".
  return file_name.ends_with(".png") ? "image/png" : "image/jpeg";
}

common::Result<std::string> store_project_thumbnail(const Cloud& cloud, std::string_view progress_key,
                                                    const std::filesystem::path& folder, const std::string& file_name,
                                                    const TenantScope& scope) {
  auto file = library::record_file_path(folder, file_name);
  if (!file) return file.error();
  return upload_to_storage(cloud, {std::string(progress_key), *file, file_name,
                                   std::string(thumbnail_content_type(file_name)), "thumbnail", scope});
}

std::optional<std::string> upload_project_thumbnail(const Cloud& cloud, std::string_view progress_key,
                                                    const std::filesystem::path& folder,
                                                    const std::optional<std::string>& thumbnail,
                                                    const TenantScope& scope) {
  if (!thumbnail) return std::nullopt;
  // The path is resolved here only for the existence check below; store_project_thumbnail resolves
  // it again from the same folder and name.
  const auto file = library::record_file_path(folder, *thumbnail);
  if (!file) {
    note_skipped_step("sent without the thumbnail", file.error());
    return std::nullopt;
  }
  // The error code keeps exists() from throwing. When the check itself fails it answers false, so
  // the thumbnail is then left out without a noted skipped step, just like a missing file.
  std::error_code missing;
  if (!std::filesystem::exists(*file, missing)) return std::nullopt;
  emit_upload_stage(cloud.shell(), progress_key, "thumbnail");
  auto storage_id = store_project_thumbnail(cloud, progress_key, folder, *thumbnail, scope);
  // The video then goes without a thumbnail, which the backend accepts.
  if (!storage_id) {
    note_skipped_step("sent without the thumbnail", storage_id.error());
    return std::nullopt;
  }
  return std::move(*storage_id);
}

}  // namespace vantorix::cloud
