#pragma once

#include "common/result.h"
#include "platform/media_files.h"

#include <filesystem>
#include <stop_token>
#include <string_view>

namespace vantorix::platform::linux {

// MediaFiles::convert on FFmpeg: demuxes `source`, decodes its first video stream and encodes it
// with libx264 as recordings are (x264_settings.h), copies or re-encodes its first audio stream,
// and muxes both into `target` as `container` ("mp4" or "mov", FFmpeg's muxer names).
common::Result<void> convert_video(const std::filesystem::path& source, const std::filesystem::path& target,
                                   std::string_view container, std::stop_token stop,
                                   const CopyProgressCallback& progress);

}  // namespace vantorix::platform::linux
