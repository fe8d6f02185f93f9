#include "platform/linux/ffmpeg_media_files.h"

#include "platform/linux/media_probe.h"
#include "platform/linux/media_remux.h"

namespace vantorix::platform::linux {

common::Result<MediaFacts> FfmpegMediaFiles::probe(const std::filesystem::path& file) { return probe_media(file); }

common::Result<void> FfmpegMediaFiles::remux(const std::filesystem::path& source,
                                             const std::filesystem::path& destination,
                                             std::span<const MediaRange> kept, std::stop_token stop) {
  return remux_media(source, destination, kept, stop);
}

}  // namespace vantorix::platform::linux
