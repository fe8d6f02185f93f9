#pragma once

#include "common/result.h"
#include "library/project/library.h"

#include <filesystem>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kFileNoLongerExists = "That file no longer exists";
inline constexpr std::string_view kLibraryFolderMissing = "The library folder is missing";
inline constexpr std::string_view kNotARecording = "Not a Vantorix recording";

// Accepts a media path from the interface only when, with `..` and every symbolic link resolved,
// it is a regular file strictly inside the resolved library folder, and gives that resolved path,
// which the caller uses from then on. Fails with "That file no longer exists" when the path does
// not resolve, "The library folder is missing" when the root does not, and "Not a Vantorix
// recording" for anything outside the library, the library folder itself, or a folder.
// Thread-safe: reads the file system only.
common::Result<std::filesystem::path> check_recording_path(const Library& library, std::string_view path);

}  // namespace vantorix::library
