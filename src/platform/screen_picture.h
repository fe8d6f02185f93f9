#pragma once

#include "platform/image.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vantorix::platform {

// A display's picture as the screen showed it: 32-bit pixels in memory order B, G, R, X (screen
// pixels are opaque), the top row first, rows of exactly 4 × width bytes. Never changed once made,
// so any number of holders share one.
struct ScreenPicture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> bgrx;
};

// The newest complete picture of a display and when it arrived.
struct DisplayFrameSample {
  std::chrono::steady_clock::time_point at{};
  std::shared_ptr<const ScreenPicture> picture;
};

// The picture as straight RGBA, every pixel opaque.
Image rgba_of(const ScreenPicture& picture);
// The part starting at (x, y), `width` × `height` pixels, within the picture, as RGBA.
Image rgba_of(const ScreenPicture& picture, std::uint32_t x, std::uint32_t y, std::uint32_t width,
              std::uint32_t height);

}  // namespace vantorix::platform
