/*
 * Reads the pointer's picture and its buttons from the X server and paints them into a BGRA frame
 * in memory. Each read is one request and reply that ends in a plain struct. The area functions
 * turn that struct into a rectangle of the root window, and the draw functions take the same
 * struct with the frame's root origin and clip before they touch a pixel. Nothing is kept between
 * calls, so area and drawing agree only when both get the same struct.
 */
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
  // The pixels lie inside the reply's own memory, so they are copied into the vector before the
  // reply is released.
  const std::uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(answer.get());
  const auto count = static_cast<std::size_t>(xcb_xfixes_get_cursor_image_cursor_image_length(answer.get()));
  return CursorImage{.x = answer->x,
                     .y = answer->y,
                     .width = answer->width,
                     .height = answer->height,
                     .hot_x = answer->xhot,
                     .hot_y = answer->yhot,
                     .serial = answer->cursor_serial,
                     .argb = std::vector<std::uint32_t>(pixels, pixels + count)};
}

// With the pointer at x 100, a hot spot of 4 and a width of 24, the picture covers columns 96 to
// 123.
PixelArea cursor_area(const CursorImage& cursor) {
  return {cursor.x - static_cast<std::int32_t>(cursor.hot_x), cursor.y - static_cast<std::int32_t>(cursor.hot_y),
          static_cast<std::int32_t>(cursor.width), static_cast<std::int32_t>(cursor.height)};
}

namespace {

constexpr std::int64_t kClickMarkRadius = 22;
// Straight colour and opacity of the disc: a warm yellow at 40 %.
constexpr std::uint32_t kClickMarkBlue = 0x20;
constexpr std::uint32_t kClickMarkGreen = 0xC8;
constexpr std::uint32_t kClickMarkRed = 0xFF;
constexpr std::uint32_t kClickMarkAlpha = 102;

}  // namespace

// Also none when the pointer is on another screen, since its position then belongs to another root
// window.
std::optional<PointerPress> read_pointer_press(const X11Connection& connection) {
  xcb_connection_t* c = connection.get();
  auto answer = reply(xcb_query_pointer_reply, c, xcb_query_pointer(c, connection.root()));
  if (!answer || !answer->same_screen) return std::nullopt;
  return PointerPress{.x = answer->root_x,
                      .y = answer->root_y,
                      .is_pressed = (answer->mask & (XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_3)) != 0};
}

PixelArea click_mark_area(const PointerPress& press) {
  if (!press.is_pressed) return {};
  constexpr auto radius = static_cast<std::int32_t>(kClickMarkRadius);
  // The extra 1 is the centre pixel: 22 on each side of it make 45, the same square that
  // draw_click_mark visits.
  return {press.x - radius, press.y - radius, 2 * radius + 1, 2 * radius + 1};
}

void draw_click_mark(const PointerPress& press, BgraFrame frame, std::int32_t origin_x, std::int32_t origin_y) {
  if (!press.is_pressed) return;
  // Widened to 64 bits before subtracting, so that no pair of 32-bit positions can overflow.
  const std::int64_t cx = std::int64_t{press.x} - origin_x;
  const std::int64_t cy = std::int64_t{press.y} - origin_y;
  const std::int64_t top = std::max<std::int64_t>(0, cy - kClickMarkRadius);
  // The lower and right limits are exclusive, hence the + 1. With cy at 5 in a frame 100 high,
  // rows 0 to 27 are visited.
  const std::int64_t bottom = std::min<std::int64_t>(frame.height, cy + kClickMarkRadius + 1);
  const std::int64_t left = std::max<std::int64_t>(0, cx - kClickMarkRadius);
  const std::int64_t right = std::min<std::int64_t>(frame.width, cx + kClickMarkRadius + 1);
  const std::uint32_t colour[3] = {kClickMarkBlue, kClickMarkGreen, kClickMarkRed};
  for (std::int64_t y = top; y < bottom; ++y) {
    std::uint8_t* line = frame.pixels + static_cast<std::size_t>(y) * frame.stride;
    for (std::int64_t x = left; x < right; ++x) {
      // Squared distances spare a root: 22² is 484, so the offset (22, 0) is inside and (22, 1),
      // at 485, is not.
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > kClickMarkRadius * kClickMarkRadius) continue;
      std::uint8_t* pixel = line + static_cast<std::size_t>(x) * 4;
      for (int channel = 0; channel < 3; ++channel) {
        // The 127 rounds to nearest. Blue over white: (32 × 102 + 255 × 153 + 127) / 255 = 166.
        // The fourth byte stays as it was.
        pixel[channel] = static_cast<std::uint8_t>(
            (colour[channel] * kClickMarkAlpha + pixel[channel] * (255 - kClickMarkAlpha) + 127) / 255);
      }
    }
  }
}

void draw_cursor(const CursorImage& cursor, BgraFrame frame, std::int32_t origin_x, std::int32_t origin_y) {
  // A picture with fewer values than its size promises is not drawn, as the index below would run
  // past the vector's end.
  if (cursor.argb.size() < std::size_t{cursor.width} * cursor.height) return;
  const std::int64_t left = std::int64_t{cursor.x} - cursor.hot_x - origin_x;
  const std::int64_t top = std::int64_t{cursor.y} - cursor.hot_y - origin_y;
  // Limits are in the picture's own columns. With left at -5, a picture 24 wide and a frame 10
  // wide, columns 5 to 14 land on pixels 0 to 9.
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
        // Half-transparent white over white: 128 + (255 × 127 + 127) / 255 = 255. The cap keeps a
        // source colour larger than its alpha from wrapping round to dark.
        pixel[channel] =
            static_cast<std::uint8_t>(std::min<std::uint32_t>(255, s + (pixel[channel] * keep + 127) / 255));
      }
    }
  }
}

}  // namespace vantorix::platform::linux
