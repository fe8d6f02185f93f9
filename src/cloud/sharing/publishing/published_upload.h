#pragma once

#include "cloud/cloud.h"
#include "cloud/sharing/publishing/upload_options.h"
#include "common/result.h"
#include "library/project/library.h"
#include "library/project/project_entry.h"
#include "platform/audio_conversion.h"

#include <string_view>

// Publishing a project: its published video becomes a new video in the person's cloud library,
// with the project's thumbnail, the sound of the published edit for the web application's
// transcript, the transcript made on this computer and the project's description, its public
// link on when asked; the project then records that video as its cloud copy. A project shared
// before gets a second cloud video, and its copy is replaced.
// Thread-safe; blocks its thread for the whole upload (run it on the pool for blocking work).
namespace vantorix::cloud {

inline constexpr std::string_view kPublishBeforeSharing = "Publish the video before sharing it";

// The project as saved with its new `cloud`. Fails with the project's reading errors, "Publish
// the video before sharing it", the token machinery's sentence, "This recording was uploaded to
// {}. Switch to it to update it.", the uploader's, "File error: {}", the backend's, or the
// project's saving errors. Until the very end the project on disk is unchanged; what was stored
// or created before a failure stays in the cloud. Reports its stages as "upload-progress"
// events of the project.
common::Result<library::ProjectEntry> upload_published(const library::Library& library, const Cloud& cloud,
                                                       platform::AudioConversion& audio_conversion,
                                                       const UploadOptions& options);

}  // namespace vantorix::cloud
