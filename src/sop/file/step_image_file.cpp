/*
 * Encodes the whole image in memory before it touches the disk, so a failed encoding leaves the
 * target as it was. Both kinds of failure share one opening text, followed by their own reason.
 */
#include "sop/file/step_image_file.h"

#include "platform/png_encoding.h"
#include "sop/file/draft_write.h"

#include <string>

namespace vantorix::sop {

common::Result<void> encode_png_file(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                                     std::span<const std::uint8_t> rgba) {
  auto bytes = platform::encode_rgba_png(width, height, rgba);
  if (!bytes) return common::AppError::message(std::string(kCouldNotWriteImage) + bytes.error().display());
  if (auto written = write_file_atomic_mkdir(path, std::as_bytes(std::span(*bytes))); !written) {
    return common::AppError::message(std::string(kCouldNotWriteImage) + written.error().detail());
  }
  return {};
}

}  // namespace vantorix::sop
