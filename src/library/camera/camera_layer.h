#pragma once

#include "common/result.h"
#include "library/project/library.h"
#include "library/project/project.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::library {

// How a camera layer ends up recorded in its project. Thread-safe: each change is one
// read-modify-write under the library's lock, with its file work inside it.

// Makes the partial file the project's camera file once it holds exactly `expected_size` bytes
// (not 0): forces it to disk, renames it to `name`, sets `files.camera` and clears
// `cameraError`. Otherwise fails with "The camera recording is incomplete ({on disk} of
// {expected} bytes saved)" and changes nothing, so the finish can be repeated. The errors of the
// store; a file error when the flush or the rename fails (the record is then not saved).
common::Result<Project> finish_camera_file(const Library& library, std::string_view id, std::string_view name,
                                           std::uint64_t expected_size);

// The camera file name whose partial file a ready "screen_camera" project without `files.camera`
// and without `cameraError` left behind non-empty ("camera.mp4" looked at first), or none. Reads
// file metadata only.
std::optional<std::string> unfinished_camera_part(const Project& project, const std::filesystem::path& folder);

// Reads the project again under the lock and, when unfinished_camera_part still finds a name,
// renames that partial file to it as it stands and sets `files.camera`; saves the project in
// either case and returns it. A failed rename is a file error and nothing is saved.
common::Result<Project> promote_camera_part(const Library& library, std::string_view id);

}  // namespace vantorix::library
