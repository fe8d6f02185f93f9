#pragma once

#include "cloud/cloud.h"
#include "cloud/sharing/guides/guide_turns.h"
#include "common/result.h"

#include <filesystem>
#include <string>
#include <string_view>

// The second step of a guide's upload: one of the draft's images stored with the backend and
// registered with its cloud guide, the local image id then mapped to the cloud one in
// `cloud.json`.
// Thread-safe; blocks on the network (run it on the pool for blocking work).
namespace vantorix::cloud {

inline constexpr std::string_view kGuideScreenshotMissing = "A screenshot of this guide is missing";
inline constexpr std::string_view kGuideImageNotKept = "Vantorix did not keep the image";

// The image's cloud id: the one already mapped (nothing sent), else the new registration's.
// Upload progress goes out as "upload-progress" under "sop-{id}" and the stage "sop". Fails with
// "Not a Vantorix SOP", "Not a SOP image", "Start the upload first", the token machinery's
// sentence, the organisation mismatch, "A screenshot of this guide is missing", the uploader's,
// the backend's, "Vantorix did not keep the image" or the writer's File error; `cloud.json` is
// then as it was.
common::Result<std::string> upload_guide_image(const Cloud& cloud, GuideUploadTurns& turns,
                                               const std::filesystem::path& sops_folder, std::string_view id,
                                               std::string_view asset_id);

}  // namespace vantorix::cloud
