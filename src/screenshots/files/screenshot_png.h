#pragma once

#include "common/atomic_file.h"
#include "common/file_descriptor.h"
#include "common/result.h"
#include "platform/image.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace vantorix::screenshots {

inline constexpr std::string_view kCouldNotWriteImage = "Could not write the image: ";

// Writes a captured image into a new screenshot's file as an RGB PNG, tuned for speed: one fixed
// row filter (Sub), zlib's fastest level with run-length matches, and strips of rows compressed on
// up to four threads; several times faster than the encoder's defaults at a small cost in size. Fails with the File
// error of a write, or the encoder's text in "Could not write the image: {}". The caller removes the file after a
// failure. Blocks: run it on the blocking pool.
common::Result<void> write_screenshot_png(const common::FileDescriptor& file, const platform::Image& image);
// The same into the temporary file of a writer, which the caller then names or abandons.
common::Result<void> write_screenshot_png(common::AtomicFileWriter& file, const platform::Image& image);

// Writes RGBA pixels (rows from the top, no padding) as an RGB PNG at `path`, replacing a file
// there (0666 less the umask), with the encoder's default compression and row filters, through a
// buffer of 8192 bytes. The alpha bytes are dropped, not composited. Fails with "Could not write
// the image: {}" for a size of 0, pixels that are not width × height, and every write failure;
// with a File error when the file cannot be created.
// Blocks: run it on the blocking pool.
common::Result<void> encode_png_file(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                                     std::span<const std::uint8_t> rgba);

}  // namespace vantorix::screenshots
