#pragma once

#include "common/result.h"

#include <string>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kNotASupportedVideo = " is not a supported video. Import an MP4, MOV or WebM file.";
inline constexpr std::string_view kCouldNotBeFound = " could not be found";
inline constexpr std::string_view kNotAVideoFile = " is not a video file";
inline constexpr std::string_view kThisFile = "This file";
inline constexpr std::string_view kChooseAnotherCameraFile = "Choose a different file for the camera layer";

// Thread-safe: these read file metadata at most.

// A file to import as judged: the file itself, every link resolved, and its normalised extension
// ("mp4" for .mp4 and .m4v, "mov", "webm").
struct ImportSource {
  std::string resolved_path;
  std::string extension;
};

// Judges a file to import in this order: the extension of the name given (ASCII case ignored; a
// name whose only dot is its first character has none) — "{name} is not a supported video.
// Import an MP4, MOV or WebM file." ("This file" when there is no name); the path with every link
// resolved — "{path} could not be found"; the same extension test on the name the links lead to,
// so a link named like a video cannot bring in another kind of file; a regular file that is not
// empty — "{path} is not a video file". The caller reads the resolved path from then on, so a link
// changed after the check changes nothing.
common::Result<ImportSource> validate_import_file(std::string_view path);

// Whether two paths name the same file as written: compared component by component, so repeated
// separators and "." components do not count; links and ".." are not resolved.
bool is_same_written_path(std::string_view a, std::string_view b);

// The default title of an import: the stem of the path's file name (without its last extension),
// trimmed and cut to 200 characters, or "Imported video" when nothing remains.
std::string imported_video_title(std::string_view path);

}  // namespace vantorix::library
