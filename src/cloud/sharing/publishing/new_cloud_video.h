#pragma once

#include "cloud/cloud.h"
#include "cloud/tenant_scope.h"
#include "common/json/json.h"
#include "common/result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// A cloud video made from a file this computer stores: the file sent to storage, the video
// created on it with "videoActions:create", and its public link turned on with
// "videoShares:setVisibility". Every call is made for the one scope the caller pinned at its start.
// Thread-safe; the calls block on the network (run them on the pool for blocking work).
namespace vantorix::cloud {

namespace json = common::json;

inline constexpr std::string_view kCreateVideo = "videoActions:create";
inline constexpr std::string_view kSetVisibility = "videoShares:setVisibility";

// The file as storage holds it.
struct StoredVideo {
  std::string storage_id;
  std::uint64_t size_bytes = 0;  // read from the disk after the upload
};

// Uploads the file (progress stage "video") and reads its size. Fails with the uploader's
// sentence or "File error: {}".
common::Result<StoredVideo> store_video_file(const Cloud& cloud, std::string_view progress_key,
                                             const std::filesystem::path& file, std::string_view file_name,
                                             std::string_view content_type, const TenantScope& scope);

// What every new cloud video is created with; callers add their own keys to the arguments.
struct NewCloudVideo {
  std::string title;
  StoredVideo stored;
  std::uint64_t duration_ms = 0;
  std::string project_mode;
  std::string mime_type;
};

// `title`, `storageId`, `durationMs`, `mode` ("camera" for a project whose mode is exactly
// "camera", else "screen"), `mimeType` and `sizeBytes`.
json::Value create_video_arguments(const NewCloudVideo& video);

// The created video's id. Fails with the backend's sentence.
common::Result<std::string> create_cloud_video(const Cloud& cloud, const TenantScope& scope, json::Value arguments);

// "{webUrl}/videos/{videoId}": the video's page in the web application.
std::string video_page_url(std::string_view web_url, std::string_view video_id);

// "{webUrl}/v/{shareToken}": the video's public share page.
std::string share_page_url(std::string_view web_url, std::string_view share_token);

// Turns the video's public link on: "{webUrl}/v/{shareToken}" when the backend gives a token,
// else the video's page. Fails with the backend's sentence.
common::Result<std::string> share_cloud_video(const Cloud& cloud, const TenantScope& scope, std::string_view web_url,
                                              std::string_view video_id);

}  // namespace vantorix::cloud
