#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The growing image of a scrolling capture and the row fingerprints it is stitched by.
namespace vantorix::screenshots {

// The canvas's byte limit: 360 MiB of pixels.
inline constexpr std::uint64_t kMaxCanvasBytes = 377'487'360;
inline constexpr std::uint32_t kMaxCanvasRows = 30'000;

struct StitchState {
  std::vector<std::uint8_t> canvas;      // RGBA, width × 4 bytes a row
  std::vector<std::uint8_t> last_frame;  // the pixels of the last accepted frame
  std::vector<std::uint64_t> last_rows;  // its fingerprints
  std::uint32_t width = 0;
  std::uint32_t frame_height = 0;
  std::uint32_t max_rows = 0;
  std::uint32_t hashed_width = 0;
  bool is_full = false;

  std::uint64_t canvas_rows() const { return width == 0 ? 0 : canvas.size() / (std::size_t{width} * 4); }
};

// How many pixels of a row, from the left, enter its fingerprint: all but the rightmost eighth,
// or the rightmost 40 from 320 pixels on (scroll bars); at least 1.
std::uint32_t hashed_width(std::uint32_t width);

// The canvas's row limit: 360 MiB of pixels or 30,000 rows, whichever is smaller, never less
// than one frame.
std::uint32_t max_canvas_rows(std::uint32_t width, std::uint32_t frame_height);

// The state of a capture whose first frame is `width` × `frame_height`; the canvas is empty.
StitchState new_stitch_state(std::uint32_t width, std::uint32_t frame_height);

// One FNV-1a 64 value per row over the R, G and B bytes of its first hashed_width pixels; a
// trailing partial row is ignored.
std::vector<std::uint64_t> row_fingerprints(const StitchState& state, std::span<const std::uint8_t> pixels);

// The scroll event's delta for an area `height` points high: max(0.45 × height, 40) rounded, in
// the 32-bit range, negative (towards the end of the page).
std::int32_t scroll_step(double height);

}  // namespace vantorix::screenshots
