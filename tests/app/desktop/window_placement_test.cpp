/*
 * Checks two ways of fitting a window to a monitor's work area. The first only moves a rectangle
 * and keeps its size; the second also takes a window's frame into account and may shrink it. Both
 * tests walk a table of positions, with the reason for each row shown on failure.
 */
#include "app/desktop/window_placement.h"

#include <gtest/gtest.h>

namespace vantorix::app::desktop {
namespace {

TEST(WindowPlacement, AWindowIsMovedTheLeastThatBringsItInsideTheWorkArea) {
  // A 1920 × 1200 monitor with a 32 px panel along its top.
  const platform::Rect area{0, 32, 1920, 1168};
  struct Row {
    platform::Rect asked;
    platform::Point placed;
    const char* what;
  };
  // The area ends at x = 1920 and at y = 32 + 1168 = 1200, so a window 72 high lands at 1200 - 72
  // = 1128 and one 300 wide at 1920 - 300 = 1620. Each axis is settled by itself: a window larger
  // than the area along one axis keeps its asked position there, which is why the 1200 high
  // windows stay at y = 0 and y = 1150.
  const Row rows[] = {
      {{810, 1100, 300, 72}, {810, 1100}, "inside already"},
      {{810, 1180, 300, 72}, {810, 1128}, "off the bottom edge"},
      {{-40, 10, 300, 72}, {0, 32}, "under the panel and off the left edge"},
      {{1800, 500, 300, 200}, {1620, 500}, "off the right edge"},
      {{0, 0, 1920, 1200}, {0, 0}, "covering the monitor: kept where asked"},
      {{1700, 1150, 300, 1200}, {1620, 1150}, "taller than the area: moved along the other axis only"},
  };
  for (const auto& row : rows) {
    const platform::Rect placed = fitted_into(area, row.asked);
    EXPECT_EQ((platform::Point{placed.x, placed.y}), row.placed) << row.what;
    EXPECT_EQ(placed.width, row.asked.width) << row.what;
    EXPECT_EQ(placed.height, row.asked.height) << row.what;
  }
}

TEST(WindowPlacement, AFramedWindowShrinksByWhatItsFrameOverflowsThenMovesInside) {
  const platform::Rect area{0, 0, 1440, 900};
  struct Row {
    FramedWindow window;
    // No value means that the window already fits and nothing has to change.
    std::optional<FramedWindow> fitted;
    const char* what;
  };
  // The frame adds 2 to the client's width and 25 to its height, and a shrink keeps that
  // difference: 1442 x 925 is cut to the area's 1440 x 900, leaving a client of 1438 x 875. A
  // frame that is merely out of place keeps both sizes and moves to 1440 - 800 = 640 and 900 - 625
  // = 275.
  const Row rows[] = {
      {{{10, 10, 800, 625}, 798, 600}, std::nullopt, "inside already"},
      // A client fitted to the whole screen before its frame came (1, 1, 20, 5 around it).
      {{{0, 0, 1442, 925}, 1440, 900}, FramedWindow{{0, 0, 1440, 900}, 1438, 875}, "the frame runs off the screen"},
      {{{700, 400, 800, 625}, 798, 600}, FramedWindow{{640, 275, 800, 625}, 798, 600}, "off the corner: moved only"},
  };
  for (const auto& row : rows) {
    const auto fitted = framed_fit(area, row.window);
    ASSERT_EQ(fitted.has_value(), row.fitted.has_value()) << row.what;
    if (!fitted) continue;
    EXPECT_EQ((platform::Point{fitted->frame.x, fitted->frame.y}), (platform::Point{row.fitted->frame.x, row.fitted->frame.y})) << row.what;
    EXPECT_EQ(fitted->frame.width, row.fitted->frame.width) << row.what;
    EXPECT_EQ(fitted->frame.height, row.fitted->frame.height) << row.what;
    EXPECT_EQ(fitted->client_width, row.fitted->client_width) << row.what;
    EXPECT_EQ(fitted->client_height, row.fitted->client_height) << row.what;
  }
}

}  // namespace
}  // namespace vantorix::app::desktop
