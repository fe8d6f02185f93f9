/*
 * Encodes an RGBA image to PNG bytes in memory through libpng's simplified API, and returns either
 * the buffer or an error, which carries libpng's own text when libpng fails.
 */
#include "platform/png_encoding.h"

#include <png.h>

#include <cstddef>
#include <string>

namespace vantorix::platform {

common::Result<std::vector<std::uint8_t>> encode_rgba_png(std::uint32_t width, std::uint32_t height,
                                                          std::span<const std::uint8_t> rgba) {
  if (width == 0 || height == 0) return common::AppError::message("the image is empty");
  // Rows are taken as tightly packed: 3 × 2 pixels need 12 × 2 = 24 bytes, and bytes beyond that
  // are ignored.
  const std::size_t stride = std::size_t{width} * 4;
  if (rgba.size() < stride * height) return common::AppError::message("the image has too few pixels");
  // libpng requires the structure to be zeroed before its first use.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // The first call only measures; the second writes into a buffer of that size.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), static_cast<png_int_32>(stride), nullptr) ==
      0) {
    std::string reason = image.message;
    png_image_free(&image);
    return common::AppError::message(reason);
  }
  std::vector<std::uint8_t> bytes(size);
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), static_cast<png_int_32>(stride),
                                nullptr) == 0) {
    std::string reason = image.message;
    png_image_free(&image);
    return common::AppError::message(reason);
  }
  // The second call stores the number of bytes it wrote in size, so the buffer is set to that
  // length.
  bytes.resize(size);
  return bytes;
}

}  // namespace vantorix::platform
