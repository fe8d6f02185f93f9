#pragma once

#include "common/result.h"
#include "library/export/raw_body_request.h"
#include "library/project/library.h"
#include "library/project/project_entry.h"

#include <array>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kThumbnailJpg = "thumbnail.jpg";
inline constexpr std::string_view kThumbnailPng = "thumbnail.png";
inline constexpr std::string_view kSideFileNameNotAllowed = "That file name is not allowed";
inline constexpr std::string_view kOnlyThumbnailForVersion = "Only a thumbnail can be written for a version";

// Writes one of a project's fixed-name side files that the interface makes: the camera layer
// ("camera.webm", "camera.mp4") or the thumbnail ("thumbnail.jpg", "thumbnail.png"), names
// compared exactly. Checks, in order: x-project-id, x-file-name, the name, the raw body (an
// empty one is written as an empty file), the project id's form, and x-version-id (optional;
// absent, empty or "main" is the main edit; for a version only a thumbnail, and only with a
// version id: kOnlyThumbnailForVersion).
//
// Under the library's lock the file is written atomically, replacing one of that name, into the
// project folder (recorded as `files.camera` or `files.thumbnail`) or into `versions/<id>/`
// (created when missing; recorded as the version's `thumbnail`, "versions/<id>/<name>"); a failed
// write leaves the record as it was. The other thumbnail or camera file stays on disk,
// unreferenced. Replies with the saved project's entry. Thread-safe.
common::Result<ProjectEntry> write_project_file(const Library& library, const RawBodyRequest& request);

}  // namespace vantorix::library
