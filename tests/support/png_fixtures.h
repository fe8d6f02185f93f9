#pragma once

#include "platform/image.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vantorix::test_support {

// An RGBA image whose every pixel differs from its neighbours: (x, y) is (x, y, x ^ y, 255 - x).
platform::Image pattern_image(std::uint32_t width, std::uint32_t height);

// PNG bytes of any colour type libpng writes: `channels` 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA,
// every sample the same `value`.
std::vector<std::uint8_t> plain_png(std::uint32_t width, std::uint32_t height, int channels, std::uint8_t value);

// A PNG whose header claims `width` × `height` pixels and whose image data holds nothing: a file
// that lies about its size.
std::vector<std::uint8_t> png_header_only(std::uint32_t width, std::uint32_t height);

// JPEG bytes of a `width` × `height` picture of one colour.
std::vector<std::uint8_t> plain_jpeg(std::uint32_t width, std::uint32_t height, std::uint8_t red, std::uint8_t green,
                                     std::uint8_t blue);

void write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

}  // namespace vantorix::test_support
