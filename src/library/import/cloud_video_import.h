#pragma once

#include "cloud/cloud.h"
#include "common/result.h"
#include "library/import/import_events.h"
#include "library/project/library.h"
#include "library/project/project_entry.h"
#include "platform/media_files.h"

#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kUnknownCloudVideo = "Unknown Vantorix video";
inline constexpr std::string_view kNoDownloadableFile = "This Vantorix video has no downloadable file";
inline constexpr std::string_view kGetCloudVideo = "videos:get";
inline constexpr std::string_view kCloudVideoVersions = "desktopSync:versions";

// Brings one video of the cloud library onto this computer as a new project, and answers its
// entry. In this order: the id is checked ("Unknown Vantorix video"); the active organisation is
// pinned for every later call, so a switch meanwhile does not change whose video is read; the
// video and its versions are asked for (each first with the edit-state form this build stores,
// then once without it); the project is created ("importing", "import-started"); screen, camera,
// audio and thumbnail are downloaded one after another ("import-progress" "downloading"); the
// cloud transcript is written; and the record gets the cloud edit state, zoom effects, versions
// and the `origin` that later syncs push to, and becomes "ready" ("import-progress" "done").
//
// Until the project exists a failure creates nothing ("This Vantorix video has no downloadable
// file" among them). After that, a failed screen or camera download, transcript or final save
// marks the project "failed" with the sentence (mark_import_failed), which is also the answer;
// a failed audio or thumbnail download only leaves that file out. Downloaded files, and the
// partial file of a broken download, stay in the failed project's folder.
//
// Blocks on the network for the whole import: run on the pool for blocking work. Takes the
// library's lock only to create, finish or fail the project.
common::Result<ProjectEntry> import_cloud_video(const Library& library, const cloud::Cloud& cloud,
                                                platform::MediaFiles& media_files, std::string_view video_id,
                                                const ImportEvents& events);

}  // namespace vantorix::library
