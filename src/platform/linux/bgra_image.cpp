#include "platform/linux/bgra_image.h"

#include "platform/linux/ffmpeg_handles.h"

#include <cstddef>
#include <vector>

namespace vantorix::platform::linux {

common::Result<Image> to_rgba_image(const BgraFrame& frame, std::uint32_t width, std::uint32_t height) {
  Image image{.width = width, .height = height, .rgba = std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
  if (frame.width == width && frame.height == height) {
    for (std::uint32_t y = 0; y < height; ++y) {
      const std::uint8_t* source = frame.pixels + y * frame.stride;
      std::uint8_t* target = image.rgba.data() + y * image.stride();
      for (std::uint32_t x = 0; x < width; ++x, source += 4, target += 4) {
        target[0] = source[2];
        target[1] = source[1];
        target[2] = source[0];
        target[3] = 255;
      }
    }
    return image;
  }
  ScaleContext scale(sws_getContext(static_cast<int>(frame.width), static_cast<int>(frame.height), AV_PIX_FMT_BGR0,
                                    static_cast<int>(width), static_cast<int>(height), AV_PIX_FMT_RGBA, SWS_BICUBIC,
                                    nullptr, nullptr, nullptr));
  if (!scale) return common::AppError::message("the image converter cannot handle this size");
  const std::uint8_t* source_planes[1] = {frame.pixels};
  const int source_strides[1] = {static_cast<int>(frame.stride)};
  std::uint8_t* target_planes[1] = {image.rgba.data()};
  const int target_strides[1] = {static_cast<int>(image.stride())};
  sws_scale(scale.get(), source_planes, source_strides, 0, static_cast<int>(frame.height), target_planes,
            target_strides);
  return image;
}

}  // namespace vantorix::platform::linux
