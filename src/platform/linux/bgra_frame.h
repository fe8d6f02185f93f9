#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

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

// A changed part of a frame and where it lies in the frame.
struct BgraPart {
  BgraFrame pixels;
  std::uint32_t x = 0;
  std::uint32_t y = 0;
};

// What a grab brings: a whole frame, or the parts that changed since the previous grab (none when
// nothing did). Parts start on even rows and columns, and are even-sized unless they end at an
// odd frame's edge, so they never split the 2 × 2 pixels of a chroma sample.
using FrameChanges = std::variant<BgraFrame, std::vector<BgraPart>>;

}  // namespace vantorix::platform::linux
