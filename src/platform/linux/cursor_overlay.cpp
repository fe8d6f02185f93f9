#include "platform/linux/cursor_overlay.h"

#include "platform/linux/x11_connection.h"

#include <xcb/xfixes.h>

#include <algorithm>

namespace vantorix::platform::linux {

std::optional<CursorImage> read_cursor_image(const X11Connection& connection) {
  if (!connection.has_xfixes()) return std::nullopt;
  xcb_connection_t* c = connection.get();
  auto answer = reply(xcb_xfixes_get_cursor_image_reply, c, xcb_xfixes_get_cursor_image(c));
  if (!answer) return std::nullopt;
  const std::uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(answer.get());
  const auto count = static_cast<std::size_t>(xcb_xfixes_get_cursor_image_cursor_image_length(answer.get()));
  return CursorImage{.x = answer->x,
                     .y = answer->y,
                     .width = answer->width,
                     .height = answer->height,
                     .hot_x = answer->xhot,
                     .hot_y = answer->yhot,
                     .argb = std::vector<std::uint32_t>(pixels, pixels + count)};
}

void draw_cursor(const CursorImage& cursor, BgraFrame frame, std::int32_t origin_x, std::int32_t origin_y) {
  if (cursor.argb.size() < std::size_t{cursor.width} * cursor.height) return;
  const std::int64_t left = std::int64_t{cursor.x} - cursor.hot_x - origin_x;
  const std::int64_t top = std::int64_t{cursor.y} - cursor.hot_y - origin_y;
  const std::int64_t first_column = std::max<std::int64_t>(0, -left);
  const std::int64_t last_column = std::min<std::int64_t>(cursor.width, std::int64_t{frame.width} - left);
  const std::int64_t first_row = std::max<std::int64_t>(0, -top);
  const std::int64_t last_row = std::min<std::int64_t>(cursor.height, std::int64_t{frame.height} - top);
  for (std::int64_t row = first_row; row < last_row; ++row) {
    std::uint8_t* line = frame.pixels + static_cast<std::size_t>(top + row) * frame.stride;
    for (std::int64_t column = first_column; column < last_column; ++column) {
      const std::uint32_t source = cursor.argb[static_cast<std::size_t>(row * cursor.width + column)];
      const std::uint32_t alpha = source >> 24;
      if (alpha == 0) continue;
      std::uint8_t* pixel = line + static_cast<std::size_t>(left + column) * 4;
      const std::uint32_t keep = 255 - alpha;
      // Premultiplied over: source + destination × (1 − alpha), per channel B, G, R.
      for (int channel = 0; channel < 3; ++channel) {
        const std::uint32_t s = (source >> (8 * channel)) & 0xFF;
        pixel[channel] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, s + (pixel[channel] * keep + 127) / 255));
      }
    }
  }
}

}  // namespace vantorix::platform::linux
