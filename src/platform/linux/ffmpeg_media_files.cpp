/*
 * Implements the media file interface by handing each call to a free function that does the work,
 * and returns that function's result unchanged.
 */
#include "platform/linux/ffmpeg_media_files.h"

#include "platform/linux/file_copy.h"
#include "platform/linux/media_probe.h"
#include "platform/linux/media_remux.h"
#include "platform/linux/video_converter.h"

#include <utility>

namespace vantorix::platform::linux {

common::Result<MediaFacts> FfmpegMediaFiles::probe(const std::filesystem::path& file) { return probe_media(file); }

common::Result<void> FfmpegMediaFiles::remux(const std::filesystem::path& source,
                                             const std::filesystem::path& destination, std::span<const MediaRange> kept,
                                             std::stop_token stop) {
  // Unlike copying and converting, this operation has no progress callback; the stop token is its
  // one link to the caller while it runs.
  return remux_media(source, destination, kept, stop);
}

common::Result<void> FfmpegMediaFiles::copy(const std::filesystem::path& source, const std::filesystem::path& target,
                                            std::stop_token stop, const CopyProgressCallback& progress) {
  return copy_whole_file(source, target, std::move(stop), progress);
}

common::Result<void> FfmpegMediaFiles::convert(const std::filesystem::path& source, const std::filesystem::path& target,
                                               VideoContainer container, std::stop_token stop,
                                               const CopyProgressCallback& progress) {
  // The container choice becomes a short format name here. Every value other than Mov selects
  // "mp4", so a container added to the enum would silently become MP4 until this line handles it.
  return convert_video(source, target, container == VideoContainer::Mov ? "mov" : "mp4", std::move(stop), progress);
}

}  // namespace vantorix::platform::linux
