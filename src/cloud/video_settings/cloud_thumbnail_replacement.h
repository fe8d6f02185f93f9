#pragma once

#include "cloud/cloud.h"
#include "common/result.h"
#include "library/project/library.h"

#include <string_view>

// The thumbnail of a project's cloud video replaced with the project's own: the file is stored
// with the backend under the progress key "settings-thumbnail", then named the video's thumbnail
// with "videoActions:replaceThumbnail". The project is read, never written.
// Thread-safe; blocks on the disk, the token machinery and the network (run it on the pool for
// blocking work).
namespace vantorix::cloud {

inline constexpr std::string_view kNoThumbnailYet = "This recording has no thumbnail yet";
inline constexpr std::string_view kSettingsThumbnailProgressKey = "settings-thumbnail";

// Fails, in this order, with the project's reading errors, "Share this recording to Vantorix
// first", the token machinery's sentence, "This recording was uploaded to {}. Switch to it to
// update it.", "This recording has no thumbnail yet", the uploader's sentence (the file error of
// a missing file among them) and the backend's. A stored file whose replacement call failed
// stays in storage.
common::Result<void> upload_cloud_thumbnail(const library::Library& library, const Cloud& cloud,
                                            std::string_view project_id);

}  // namespace vantorix::cloud
