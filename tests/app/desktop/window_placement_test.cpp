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

}  // namespace
}  // namespace vantorix::app::desktop
