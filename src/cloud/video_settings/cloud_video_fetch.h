#pragma once

#include "cloud/cloud.h"
#include "cloud/tenant_scope.h"
#include "cloud/video_settings/cloud_video_status.h"
#include "common/result.h"
#include "library/project/cloud_copy.h"

#include <string_view>

// Asks the backend for the current sharing settings of a project's cloud copy; nothing of them
// is kept on this computer.
// Thread-safe; blocks on the network (run it on the pool for blocking work).
namespace vantorix::cloud {

inline constexpr std::string_view kCopyDeletedOrElsewhere =
    "The Vantorix copy of this recording was deleted or belongs to another account. Share it again to make a new one.";
inline constexpr std::string_view kCopyDeleted =
    "The Vantorix copy of this recording was deleted. Share it again to make a new one.";

// "ready" with the settings, or "gone" when the backend refuses the video as unknown, not the
// person's or not a valid id, or answers that there is none. Every call is made for `scope`.
// Fails with any other failure of "videos:get"; one of "videos:analytics" only leaves the
// analytics out.
common::Result<CloudVideoStatus> fetch_cloud_video_settings(const Cloud& cloud, const library::CloudCopy& copy,
                                                            const TenantScope& scope);

}  // namespace vantorix::cloud
