/*
 * Sets the size limits of a stitched canvas, reduces each pixel row to one hash for cheap
 * comparison, and turns an area's height into a scroll distance. new_stitch_state() fixes the
 * width and hashed width that row_fingerprints() relies on, so hashes are comparable only between
 * frames read with the same state.
 */
#include "screenshots/scroll/stitch_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantorix::screenshots {

namespace {

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

}  // namespace

// A width of 1920 gives 1880, 100 gives 88, and 0 gives 1.
std::uint32_t hashed_width(std::uint32_t width) { return std::max(width - std::min(width / 8, 40u), 1u); }

std::uint32_t max_canvas_rows(std::uint32_t width, std::uint32_t frame_height) {
  const std::uint64_t row_bytes = std::max<std::uint64_t>(std::uint64_t{width} * 4, 1);
  // A width of 4000 needs 16000 bytes a row and gets 23592 rows; at 1920 the limit of 30000 rows
  // decides.
  const std::uint64_t by_bytes = std::min<std::uint64_t>(kMaxCanvasBytes / row_bytes, kMaxCanvasRows);
  return static_cast<std::uint32_t>(std::max<std::uint64_t>(frame_height, by_bytes));
}

StitchState new_stitch_state(std::uint32_t width, std::uint32_t frame_height) {
  StitchState state;
  state.width = width;
  state.frame_height = frame_height;
  state.max_rows = max_canvas_rows(width, frame_height);
  state.hashed_width = hashed_width(width);
  return state;
}

std::vector<std::uint64_t> row_fingerprints(const StitchState& state, std::span<const std::uint8_t> pixels) {
  const std::size_t row_bytes = std::size_t{state.width} * 4;
  if (row_bytes == 0) return {};
  const std::size_t rows = pixels.size() / row_bytes;
  const std::uint32_t hashed = std::min(state.hashed_width, state.width);
  std::vector<std::uint64_t> fingerprints(rows);
  for (std::size_t row = 0; row < rows; ++row) {
    const std::uint8_t* pixel = pixels.data() + row * row_bytes;
    std::uint64_t hash = kFnvOffset;
    for (std::uint32_t x = 0; x < hashed; ++x, pixel += 4) {
      // Unsigned multiplication wraps at 64 bits, as the hash intends; the fourth byte, alpha, is
      // skipped.
      hash = (hash ^ pixel[0]) * kFnvPrime;
      hash = (hash ^ pixel[1]) * kFnvPrime;
      hash = (hash ^ pixel[2]) * kFnvPrime;
    }
    fingerprints[row] = hash;
  }
  return fingerprints;
}

std::int32_t scroll_step(double height) {
  const double step = std::round(std::max(0.45 * height, 40.0));  // halves away from zero
  // Limited before the cast, since converting an out-of-range double to an integer is undefined.
  const double limited = std::min(step, static_cast<double>(std::numeric_limits<std::int32_t>::max()));
  return -static_cast<std::int32_t>(limited);
}

}  // namespace vantorix::screenshots
