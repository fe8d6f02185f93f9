#pragma once

#include "cloud/cloud.h"
#include "cloud/tenant_scope.h"
#include "common/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A project's thumbnail stored with the backend: sent along with its published video, or on its
// own to replace the thumbnail of the project's cloud video.
// Thread-safe; blocks on the disk and the network (run it on the pool for blocking work).
namespace vantorix::cloud {

// "image/png" for a name that ends in ".png" (exactly that case), else "image/jpeg".
std::string_view thumbnail_content_type(std::string_view file_name);

// The thumbnail file `file_name` of the project folder stored under the progress key (stage
// "thumbnail"): its storage id, or the uploader's failure.
common::Result<std::string> store_project_thumbnail(const Cloud& cloud, std::string_view progress_key,
                                                    const std::filesystem::path& folder, const std::string& file_name,
                                                    const TenantScope& scope);

// The video is worth having without its thumbnail, so nothing about it fails the operation.
// When the project names a thumbnail and the file is in its folder: the stage "thumbnail", then
// the file's upload; its storage id, or none when there is no thumbnail or the upload failed.
std::optional<std::string> upload_project_thumbnail(const Cloud& cloud, std::string_view progress_key,
                                                    const std::filesystem::path& folder,
                                                    const std::optional<std::string>& thumbnail,
                                                    const TenantScope& scope);

}  // namespace vantorix::cloud
