#pragma once

#include "common/result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vantorix::platform {

// RGBA pixels (4 × width bytes a row, rows from the top) as the bytes of a PNG file with an alpha
// channel. Fails with the encoder's reason (an empty image, too few pixels).
// Thread-safe: a pure function.
common::Result<std::vector<std::uint8_t>> encode_rgba_png(std::uint32_t width, std::uint32_t height,
                                                          std::span<const std::uint8_t> rgba);

}  // namespace vantorix::platform
