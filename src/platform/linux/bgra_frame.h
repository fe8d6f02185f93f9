#pragma once

#include <cstddef>
#include <cstdint>

namespace vantorix::platform::linux {

// A frame as the X server gives it: 32-bit pixels in memory order B, G, R, X, rows `stride`
// bytes apart. Non-owning: the pixels belong to whoever grabbed them and stay valid until the
// next grab.
struct BgraFrame {
  std::uint8_t* pixels = nullptr;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::size_t stride = 0;
};

}  // namespace vantorix::platform::linux
