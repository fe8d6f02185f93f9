#include "platform/linux/cursor_overlay.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace vantorix::platform::linux {
namespace {

// A 4 × 3 frame of one grey, 32-bit B, G, R, X pixels.
struct Canvas {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(4 * 3 * 4, 100);
  BgraFrame frame() { return {pixels.data(), 4, 3, 16}; }
  std::array<std::uint8_t, 3> at(int x, int y) const {
    const std::uint8_t* p = pixels.data() + y * 16 + x * 4;
    return {p[0], p[1], p[2]};
  }
};

TEST(CursorOverlay, PremultipliedCursorIsBlendedAtItsHotSpotAndClippedToTheFrame) {
  // 2 × 2: opaque red, half-transparent white (premultiplied 128), transparent, opaque blue.
  const CursorImage cursor{.x = 11, .y = 21, .width = 2, .height = 2, .hot_x = 1, .hot_y = 1,
                           .argb = {0xFFFF0000, 0x80808080, 0x00000000, 0xFF0000FF}};
  Canvas canvas;
  // The frame shows root pixels from (10, 20): the hot spot (1, 1) lands on frame pixel (1, 1).
  draw_cursor(cursor, canvas.frame(), 10, 20);
  EXPECT_EQ(canvas.at(0, 0), (std::array<std::uint8_t, 3>{0, 0, 255}));
  EXPECT_EQ(canvas.at(1, 0), (std::array<std::uint8_t, 3>{178, 178, 178}));  // 128 + 100 × 127/255
  EXPECT_EQ(canvas.at(0, 1), (std::array<std::uint8_t, 3>{100, 100, 100}));
  EXPECT_EQ(canvas.at(1, 1), (std::array<std::uint8_t, 3>{255, 0, 0}));
  EXPECT_EQ(canvas.at(2, 2), (std::array<std::uint8_t, 3>{100, 100, 100}));

  Canvas edge;
  draw_cursor(cursor, edge.frame(), 7, 19);  // the cursor hangs over the right edge
  EXPECT_EQ(edge.at(3, 1), (std::array<std::uint8_t, 3>{0, 0, 255}));
  EXPECT_EQ(edge.at(3, 2), (std::array<std::uint8_t, 3>{100, 100, 100}));
}

TEST(CursorOverlay, ClickMarkIsDrawnOnlyWhileAButtonIsHeld) {
  Canvas released;
  draw_click_mark({.x = 1, .y = 1, .is_pressed = false}, released.frame(), 0, 0);
  EXPECT_EQ(released.at(1, 1), (std::array<std::uint8_t, 3>{100, 100, 100}));

  Canvas pressed;
  draw_click_mark({.x = 1, .y = 1, .is_pressed = true}, pressed.frame(), 0, 0);
  const auto tinted = pressed.at(1, 1);
  EXPECT_GT(tinted[2], 100) << "more red";
  EXPECT_LT(tinted[0], 100) << "less blue";
}

}  // namespace
}  // namespace vantorix::platform::linux
