#pragma once

#include "platform/linux/bgra_frame.h"
#include "platform/linux/pixel_area.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vantorix::platform::linux {

class X11Connection;

// The pointer's picture and where it is, as XFixes reports it: premultiplied ARGB, one 32-bit
// value a pixel, rows from the top; the hot spot is the pixel that sits on the position.
struct CursorImage {
  std::int32_t x = 0;  // root-window position of the hot spot
  std::int32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t hot_x = 0;
  std::uint32_t hot_y = 0;
  std::uint32_t serial = 0;  // changes with the picture
  std::vector<std::uint32_t> argb;
};

// Where the cursor's picture covers the root window.
PixelArea cursor_area(const CursorImage& cursor);

// None when the server has no XFixes or does not answer.
std::optional<CursorImage> read_cursor_image(const X11Connection& connection);

// Where the pointer is and whether a click-mark button (left or right) is held; none when the
// server does not answer.
struct PointerPress {
  std::int32_t x = 0;  // root-window position
  std::int32_t y = 0;
  bool is_pressed = false;
};
std::optional<PointerPress> read_pointer_press(const X11Connection& connection);

// Where the click mark of a held click covers the root window; empty when no button is held.
PixelArea click_mark_area(const PointerPress& press);

// A translucent disc around a held click, blended over a frame whose top-left pixel shows root
// position (origin_x, origin_y); clipped to the frame.
void draw_click_mark(const PointerPress& press, BgraFrame frame, std::int32_t origin_x, std::int32_t origin_y);

// Blends the cursor over a frame whose top-left pixel shows root position (origin_x, origin_y);
// the parts outside the frame are clipped.
void draw_cursor(const CursorImage& cursor, BgraFrame frame, std::int32_t origin_x, std::int32_t origin_y);

}  // namespace vantorix::platform::linux
