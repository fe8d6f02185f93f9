#include "recording/companion_window_geometry.h"

#include <gtest/gtest.h>

#include <optional>

namespace vantorix::recording {
namespace {

constexpr platform::Rect kDisplay{0, 0, 1440, 900};

struct CountdownRow {
  const char* what;
  platform::Rect target;
  std::optional<platform::Rect> bar;
  double expected_y;
};

TEST(CountdownFrame, StaysCentredUnlessTheRecorderBarBelowWouldMeetIt) {
  const CountdownRow rows[] = {
      {"no bar", kDisplay, std::nullopt, 320},
      {"a low bar clear of it", kDisplay, platform::Rect{265, 722, 910, 88}, 320},
      {"a tall bar at the bottom", kDisplay, platform::Rect{531, 548, 378, 262}, 548 - kCountdownBarGap - 260},
      {"a bar beside it", kDisplay, platform::Rect{1000, 500, 300, 262}, 320},
      {"a bar above its middle", kDisplay, platform::Rect{531, 300, 378, 100}, 320},
      // Never raised above the top of what it counts down over, nor lowered.
      {"a tall area ending over the bar", platform::Rect{600, 300, 240, 400}, platform::Rect{500, 600, 400, 260}, 328},
      {"a small area just over the bar", platform::Rect{600, 400, 240, 150}, platform::Rect{500, 540, 400, 260}, 345},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const platform::Rect frame = countdown_frame(row.target, row.bar);
    EXPECT_DOUBLE_EQ(frame.y, row.expected_y);
    EXPECT_DOUBLE_EQ(frame.x, row.target.x + (row.target.width - kCountdownSize.width) / 2);
    EXPECT_DOUBLE_EQ(frame.width, kCountdownSize.width);
  }
}

}  // namespace
}  // namespace vantorix::recording
