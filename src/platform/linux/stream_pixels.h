#pragma once

#include "platform/geometry.h"
#include "platform/linux/bgra_frame.h"
#include "platform/linux/pixel_area.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantorix::platform::linux {

// The order of the four bytes of a 32-bit pixel in memory, as a video stream offers it. The
// fourth byte (padding or alpha) is ignored: screen pixels are opaque.
enum class PixelOrder { Bgrx, Rgbx, Xrgb, Xbgr };

// Copies `area` of `source` (an area within it) into `target` (of the area's size), as B, G, R, X.
void copy_as_bgrx(PixelOrder order, const std::uint8_t* source, std::size_t source_stride, const PixelArea& area,
                  BgraFrame target);

// A picture with straight alpha in the fourth byte (where the order has its padding) as
// premultiplied ARGB values, one a pixel, rows from the top: what the cursor overlay blends.
std::vector<std::uint32_t> premultiplied_argb(PixelOrder order, const std::uint8_t* pixels, std::size_t stride,
                                              std::uint32_t width, std::uint32_t height);

// The part of a stream of `stream_width` × `stream_height` pixels that shows `source_rect` of a
// display `display_width` × `display_height` points large (all of it when none): points scaled to
// the stream's pixels, a fractional edge taking the pixel it starts in, clipped to the stream.
// None when nothing of the stream is left.
std::optional<PixelArea> stream_crop(std::uint32_t stream_width, std::uint32_t stream_height, double display_width,
                                     double display_height, const std::optional<Rect>& source_rect);

// Where a picture lies, centred, on a canvas of its own resolution with the shape of the frame it
// is scaled to, so that it keeps its shape there between black bars. The canvas is the picture
// where the two shapes agree to within a pixel (or either is empty).
struct Letterbox {
  std::uint32_t width = 0;  // of the canvas
  std::uint32_t height = 0;
  std::uint32_t x = 0;  // of the picture on it
  std::uint32_t y = 0;

  friend bool operator==(const Letterbox&, const Letterbox&) = default;
};
Letterbox letterbox(std::uint32_t width, std::uint32_t height, std::uint32_t frame_width, std::uint32_t frame_height);

// The picture laid on its letterbox's canvas, black around it, in `canvas` (reused between calls).
BgraFrame letterboxed(const BgraFrame& picture, const Letterbox& box, std::vector<std::uint8_t>& canvas);

}  // namespace vantorix::platform::linux
