#pragma once

#include "common/result.h"
#include "platform/media_files.h"

#include <filesystem>
#include <stop_token>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kCouldNotCopy = "Could not copy ";
inline constexpr std::string_view kPartSuffix = ".part";

// Copies one imported file into the project folder as `name` ("screen.mp4"), through
// "<name>.part" renamed into place once complete. A video whose first stream the web views show
// no picture of (ProRes, HEVC …) is converted to H.264 instead, in the same container, when the
// container is MP4 or MOV (`extension` "mp4" or "mov"); anything the probe cannot read is copied
// as it is. `progress` sees the source bytes read during a conversion, and the chunks of a copy.
//
// "Could not copy {source}: {detail}" when the copy or conversion fails (a damaged file ends a
// conversion so), "File error: {}" when the rename fails; a stop request ends it with the first
// form and kCopyStopped as its detail. A partial ".part" file stays. Blocks: pool for blocking work.
common::Result<void> copy_into_project(platform::MediaFiles& files, std::string_view source,
                                       const std::filesystem::path& folder, std::string_view name,
                                       std::string_view extension, std::stop_token stop,
                                       const platform::CopyProgressCallback& progress);

}  // namespace vantorix::library
