#pragma once

#include "platform/media_files.h"

namespace vantorix::platform::linux {

// Media files read and copied with libavformat. Thread-safe: it keeps no state.
class FfmpegMediaFiles final : public MediaFiles {
 public:
  common::Result<MediaFacts> probe(const std::filesystem::path& file) override;
  common::Result<void> remux(const std::filesystem::path& source, const std::filesystem::path& destination,
                             std::span<const MediaRange> kept, std::stop_token stop) override;
};

}  // namespace vantorix::platform::linux
