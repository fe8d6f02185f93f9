#pragma once

#include "platform/video_pictures.h"

namespace vantorix::platform::linux {

// VideoPictures on FFmpeg: the first video stream decoded by libavcodec; pictures in another
// pixel format, range or matrix are converted by libswscale to BT.709 limited-range 4:2:0.
class FfmpegVideoPictures final : public VideoPictures {
 public:
  common::Result<std::unique_ptr<VideoPictureReader>> open(const std::filesystem::path& file) override;
};

}  // namespace vantorix::platform::linux
