#pragma once

#include "common/result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace vantorix::sop {

inline constexpr std::string_view kCouldNotWriteImage = "Could not write the image: ";

// Encodes RGBA pixels (4 × width bytes a row) as a PNG and writes it in place of `path`, through a
// temporary file, so that a reader never sees half an image. Fails with "Could not write the
// image: {}" and the reason. Blocks: the capture's encoder thread calls it.
common::Result<void> encode_png_file(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                                     std::span<const std::uint8_t> rgba);

}  // namespace vantorix::sop
