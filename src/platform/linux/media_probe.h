#pragma once

#include "common/result.h"
#include "platform/linux/ffmpeg_handles.h"
#include "platform/media_files.h"

#include <chrono>
#include <filesystem>
#include <optional>

namespace vantorix::platform::linux {

// The length of a media file as its container states it (or FFmpeg estimates it from the
// streams); none when FFmpeg cannot open or read the file.
std::optional<std::chrono::duration<double>> probe_media_duration(const std::filesystem::path& file);

// The file opened for reading, its streams known; fails with FFmpeg's description.
common::Result<InputFormat> open_media_file(const std::filesystem::path& file);

// MediaFiles::probe with libavformat; fails with FFmpeg's description.
common::Result<MediaFacts> probe_media(const std::filesystem::path& file);

// The first stream of that type; for video, a cover picture does not count. Null when none.
AVStream* first_stream_of(const AVFormatContext& input, AVMediaType type);

// H.264, VP8, VP9 and AV1: what every web view here shows a picture of.
bool is_web_video_codec(AVCodecID codec);

// Whether the file is an MP4 written in fragments: a movie fragment among its top-level boxes.
// Reads only the box headers; false for any file that is no MP4.
bool is_fragmented_mp4(const std::filesystem::path& file);

}  // namespace vantorix::platform::linux
