#pragma once

#include "cloud/cloud.h"
#include "cloud/video_settings/cloud_video_change.h"
#include "cloud/video_settings/cloud_video_status.h"
#include "common/result.h"
#include "library/project/library.h"

#include <string_view>

// The sharing settings of a project's cloud video, read from and changed on the web application,
// which alone keeps them: the project is read, never written. Each operation makes every backend
// call for the organisation that held the active token when it began, whatever the person
// switches to meanwhile.
// Thread-safe; blocks on the token machinery and the network (run it on the pool for blocking work).
namespace vantorix::cloud {

// "none", "otherSite" or "otherTenant" as the project and the account stand, else "ready" or
// "gone" as the backend answers. Fails with the project's reading errors, the token machinery's
// sentence, or a failure of the backend other than one that says the video is gone.
common::Result<CloudVideoStatus> cloud_video_settings(const library::Library& library, const Cloud& cloud,
                                                      std::string_view project_id);

// Makes the change with one backend call, then answers with the settings read again ("ready" or
// "gone"). Fails, in this order, with the project's reading errors, "Share this recording to
// Vantorix first", the token machinery's sentence, "This recording was uploaded to {}. Switch to
// it to update it.", the change's own checks, the backend's sentence, and the failure to read
// the settings again (the change is then made all the same).
common::Result<CloudVideoStatus> update_cloud_video(const library::Library& library, const Cloud& cloud,
                                                    std::string_view project_id, const CloudVideoChange& change);

}  // namespace vantorix::cloud
