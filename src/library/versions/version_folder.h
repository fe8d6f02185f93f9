#pragma once

#include "common/result.h"

#include <filesystem>
#include <string_view>

namespace vantorix::library {

// A version's files lie in `versions/<id>/` of the project folder.
inline constexpr std::string_view kVersionsFolderName = "versions";

// The folder of a version of the project in `project_folder`. The id is checked before it
// becomes part of a path: anything but a valid version id other than "main" (a path separator,
// "..", the wrong length or characters) fails with the version-not-found sentence. Touches no file.
// Thread-safe: pure.
common::Result<std::filesystem::path> version_folder(const std::filesystem::path& project_folder,
                                                     std::string_view version_id);

}  // namespace vantorix::library
