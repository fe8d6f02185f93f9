#pragma once

#include "platform/export_encoder.h"

namespace vantorix::platform::linux {

// ExportEncoders on FFmpeg: H.264 (libx264) with AAC in MP4 or MOV, VP9 (libvpx) with Opus in
// WebM. The video is encoded at a constant quality capped at the settings' bitrate, so a still
// screen costs little and a busy one never exceeds the cap. MP4 and MOV get their index first.
class FfmpegExportEncoders final : public ExportEncoders {
 public:
  common::Result<std::unique_ptr<ExportEncoder>> open(const ExportEncoderSettings& settings,
                                                      const std::filesystem::path& file) override;
};

}  // namespace vantorix::platform::linux
