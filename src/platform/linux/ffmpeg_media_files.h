#pragma once

#include "platform/media_files.h"

namespace vantorix::platform::linux {

// Media files read, copied and converted with FFmpeg's libraries, and copied whole through the
// kernel. Thread-safe: it keeps no state.
class FfmpegMediaFiles final : public MediaFiles {
 public:
  common::Result<MediaFacts> probe(const std::filesystem::path& file) override;
  common::Result<void> remux(const std::filesystem::path& source, const std::filesystem::path& destination,
                             std::span<const MediaRange> kept, std::stop_token stop) override;
  common::Result<void> copy(const std::filesystem::path& source, const std::filesystem::path& target,
                            std::stop_token stop, const CopyProgressCallback& progress) override;
  common::Result<void> convert(const std::filesystem::path& source, const std::filesystem::path& target,
                               VideoContainer container, std::stop_token stop,
                               const CopyProgressCallback& progress) override;
};

}  // namespace vantorix::platform::linux
