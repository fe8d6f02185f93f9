#pragma once

#include "common/result.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

// Reading the pictures of a recording by time, for exports the core composes itself: decoding in
// the core spares the web views their per-frame decoding, conversions and copies.
namespace vantorix::platform {

// A picture as BT.709 limited-range YUV 4:2:0 planes: Y of width × height, then U and V of half
// the width and height, rounded up. The planes are memory of the reader that gave the view.
struct Yuv420View {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::array<const std::uint8_t*, 3> planes{};
  std::array<std::size_t, 3> strides{};
};

// A picture's size in pixels; zero for "as it is".
struct PictureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// One open recording. Thread rule: one thread at a time.
class VideoPictureReader {
 public:
  virtual ~VideoPictureReader() = default;
  virtual std::uint32_t width() const = 0;
  virtual std::uint32_t height() const = 0;
  // The picture showing at `time` of the recording's timeline (its timestamps after any edit list,
  // as the web views read them): the last one presented at or before it (the first one before
  // that, the last one past the end). Times that move forward
  // decode on; a time behind the last picture asked for, or far ahead of it, seeks. The view is
  // valid until the next call. Fails with the library's description when the file cannot be read.
  // With `shrink_to` smaller than the picture, the picture is shrunk to that size first, each
  // pixel the mean of those it covers: sampling a much larger picture between its pixels would
  // skip most of them.
  virtual common::Result<Yuv420View> picture_at(std::chrono::microseconds time, PictureSize shrink_to = {}) = 0;
};

// Thread-safe: readers opened are independent.
class VideoPictures {
 public:
  virtual ~VideoPictures() = default;
  // Fails with a sentence when the file holds no video that can be decoded.
  virtual common::Result<std::unique_ptr<VideoPictureReader>> open(const std::filesystem::path& file) = 0;
};

}  // namespace vantorix::platform
