#pragma once

#include <cstdint>
#include <string>

namespace vantorix::test_support {

// A PNG file of `width` × `height` 8-bit RGBA pixels as its header gives them. The image data
// holds one row only, enough for readers of the header, not for a full decode unless the height
// is 1. Thread-safe: pure.
std::string png_bytes(std::uint32_t width, std::uint32_t height);

}  // namespace vantorix::test_support
