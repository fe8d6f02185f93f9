#pragma once

#include <algorithm>
#include <cstdint>

namespace vantorix::platform::linux {

// A rectangle of whole pixels, in the coordinates its user names (the root window's or a frame's).
struct PixelArea {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  bool is_empty() const { return width <= 0 || height <= 0; }
  std::int64_t pixel_count() const { return is_empty() ? 0 : std::int64_t{width} * height; }

  friend bool operator==(const PixelArea&, const PixelArea&) = default;
};

// Empty when they do not overlap.
constexpr PixelArea intersection(const PixelArea& a, const PixelArea& b) {
  const std::int32_t left = std::max(a.x, b.x);
  const std::int32_t top = std::max(a.y, b.y);
  const std::int32_t right = std::min(a.x + a.width, b.x + b.width);
  const std::int32_t bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

constexpr PixelArea bounding_box(const PixelArea& a, const PixelArea& b) {
  const std::int32_t left = std::min(a.x, b.x);
  const std::int32_t top = std::min(a.y, b.y);
  return {left, top, std::max(a.x + a.width, b.x + b.width) - left, std::max(a.y + a.height, b.y + b.height) - top};
}

}  // namespace vantorix::platform::linux
