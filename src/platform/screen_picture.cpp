/*
 * Keeps picture memory behind one shared pointer and turns BGRX screen pixels into RGBA images.
 * Copying fills a fresh vector, while moving hands the pointer over. The conversion writes to a
 * new image and leaves its source unchanged.
 */
#include "platform/screen_picture.h"

#include <algorithm>
#include <cstring>

namespace vantorix::platform {

PictureBytes::PictureBytes(std::vector<std::uint8_t> bytes) : size_(bytes.size()) {
  auto owned = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
  // Points at the bytes but shares ownership of the whole vector, which so lives as long as the
  // pointer.
  memory_ = std::shared_ptr<std::uint8_t>(owned, owned->data());
}

PictureBytes::PictureBytes(const PictureBytes& other)
    : PictureBytes(std::vector<std::uint8_t>(other.data(), other.data() + other.size())) {}

PictureBytes& PictureBytes::operator=(const PictureBytes& other) {
  if (this != &other) *this = PictureBytes(other);
  return *this;
}

Image rgba_of(const ScreenPicture& picture) { return rgba_of(picture, 0, 0, picture.width, picture.height); }

Image rgba_of(const ScreenPicture& picture, std::uint32_t x, std::uint32_t y, std::uint32_t width,
              std::uint32_t height) {
  x = std::min(x, picture.width);
  y = std::min(y, picture.height);
  // `x` is clamped first, so the subtraction cannot wrap: in a picture 100 wide, x = 90 with width
  // 20 gives 10 columns.
  width = std::min(width, picture.width - x);
  height = std::min(height, picture.height - y);
  Image image{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
  const std::size_t source_stride = std::size_t{picture.width} * 4;
  for (std::uint32_t row = 0; row < height; ++row) {
    const std::uint8_t* from = picture.bgrx.data() + (std::size_t{y} + row) * source_stride + std::size_t{x} * 4;
    std::uint8_t* to = image.rgba.data() + std::size_t{row} * width * 4;
    for (std::uint32_t column = 0; column < width; ++column, from += 4, to += 4) {
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
      to[3] = 0xFF;
    }
  }
  return image;
}

}  // namespace vantorix::platform
