#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantorix::platform {

// A picture in memory: straight (not premultiplied) RGBA, 8 bits a channel, rows from the top,
// no padding between rows.
struct Image {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;

  std::size_t stride() const { return std::size_t{width} * 4; }
};

}  // namespace vantorix::platform
