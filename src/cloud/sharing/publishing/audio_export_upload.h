#pragma once

#include "cloud/cloud.h"
#include "cloud/tenant_scope.h"
#include "common/result.h"
#include "library/export/published_file.h"
#include "library/project/project.h"
#include "platform/audio_conversion.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The sound of a published edit for the web application's transcript: the kept stretches of the
// recording exported as one M4A file and stored with the backend as "audio.m4a".
// Thread-safe; blocks its thread on the disk and the network (run it on the pool for blocking work).
namespace vantorix::cloud {

// Where the export is written, inside the project folder; it never stays there.
inline constexpr std::string_view kTranscriptAudioFileName = "transcript-audio.m4a";

struct AudioExportUpload {
  std::filesystem::path recording;
  std::filesystem::path output;
  // In milliseconds of the recording, in the order the edit plays them.
  std::vector<library::SourceRange> kept;
  // Carried as `projectId` in the upload's progress events (stage "audio").
  std::string progress_key;
  TenantScope scope;
  // The cloud video the audio is for; none while that video does not exist yet.
  std::optional<std::string> video_id;
};

// The storage id of the audio; none when there is no sound to send (the recording has no audio
// track, or the ranges keep less than 1 ms of it). Fails with the conversion's sentence or the
// uploader's. The output file is removed whatever the outcome.
common::Result<std::optional<std::string>> upload_audio_export(const Cloud& cloud,
                                                               platform::AudioConversion& conversion,
                                                               const AudioExportUpload& upload);

// The sound of a project's published edit (the project has one): the stage "audio", then its kept ranges of the
// project's recording exported into the folder's kTranscriptAudioFileName and uploaded for the
// cloud video `video_id` (none while it does not exist yet). None, and no stage, when the project
// has no recording or its published edit keeps no known ranges; none when the recording has no
// sound there, or when the export or its upload failed, which is noted as the skipped step
// `skipped_as`: the video is worth having without it.
std::optional<std::string> upload_published_audio(const Cloud& cloud, platform::AudioConversion& conversion,
                                                  const library::Project& project, const std::filesystem::path& folder,
                                                  const TenantScope& scope, const std::optional<std::string>& video_id,
                                                  std::string_view skipped_as);

}  // namespace vantorix::cloud
