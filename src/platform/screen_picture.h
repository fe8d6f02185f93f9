#pragma once

#include "platform/image.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vantorix::platform {

// The bytes of a picture, in memory of the picture's own: a vector, or memory that a grab shares
// with the display server and that stays the picture's while it lives. Copying copies the bytes,
// so a copy may change without changing the original.
class PictureBytes {
 public:
  PictureBytes() = default;
  PictureBytes(std::vector<std::uint8_t> bytes);  // implicit: a vector of bytes is such memory
  // `memory` holds `size` bytes and keeps what owns them alive.
  PictureBytes(std::shared_ptr<std::uint8_t> memory, std::size_t size) : memory_(std::move(memory)), size_(size) {}
  PictureBytes(const PictureBytes& other);
  PictureBytes& operator=(const PictureBytes& other);
  PictureBytes(PictureBytes&&) noexcept = default;
  PictureBytes& operator=(PictureBytes&&) noexcept = default;
  ~PictureBytes() = default;

  std::uint8_t* data() const { return memory_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::shared_ptr<std::uint8_t> memory_;
  std::size_t size_ = 0;
};

// A display's picture as the screen showed it: 32-bit pixels in memory order B, G, R, X (screen
// pixels are opaque), the top row first, rows of exactly 4 × width bytes. Never changed once
// handed out, so any number of holders share one.
struct ScreenPicture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  PictureBytes bgrx;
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
