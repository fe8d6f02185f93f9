#pragma once

#include "common/result.h"
#include "platform/media_files.h"

#include <filesystem>
#include <span>
#include <stop_token>

namespace vantorix::platform::linux {

// MediaFiles::remux with libavformat: the packets of `source` into an ordinary file of the kind
// that `destination`'s extension names, written beside it and renamed over it when complete.
common::Result<void> remux_media(const std::filesystem::path& source, const std::filesystem::path& destination,
                                 std::span<const MediaRange> kept, std::stop_token stop);

// The name FFmpeg opens a path by: the file protocol, so that no part of a path is taken for
// another protocol or an option.
std::string ffmpeg_file_url(const std::filesystem::path& path);

}  // namespace vantorix::platform::linux
