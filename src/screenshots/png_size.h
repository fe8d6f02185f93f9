#pragma once

#include "common/result.h"

#include <cstdint>
#include <string_view>

namespace vantorix::screenshots {

inline constexpr std::string_view kNotAPng = "The edited screenshot is not a PNG";

struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  friend bool operator==(const PngSize&, const PngSize&) = default;
};

// The pixel size in the header of PNG bytes, read without decoding any pixels. Fails with "The
// edited screenshot is not a PNG" for fewer than 8 bytes or another signature, and with
// "Unreadable PNG: {}" when the header chunk that must follow is cut short, damaged (its
// checksum) or invalid (a size of 0 or above 2^31 − 1, an unknown format). Any thread.
common::Result<PngSize> read_png_size(std::string_view bytes);

}  // namespace vantorix::screenshots
