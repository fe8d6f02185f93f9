#include "screenshots/scroll/scroll_capture_geometry.h"

#include "platform/fake/fake_pointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::screenshots {
namespace {

TEST(ScrollCaptureGeometry, TheControlWindowStandsBelowAboveOrInsideTheArea) {
  const platform::Rect screen{0, 0, 1440, 900};
  struct Case {
    platform::Rect area;
    platform::Point expected;
  };
  const std::vector<Case> cases = {
      {{100, 100, 800, 600}, {260, 712}},   // below: 700 + 12 + 64 = 776 ≤ 892
      {{100, 200, 800, 680}, {260, 124}},   // 20 points above the bottom: above, at the top − 76
      {{0, 0, 1440, 900}, {480, 820}},      // the whole display: inside, 80 points above its bottom
      {{1300, 100, 100, 100}, {952, 212}},  // kept 8 points from the right edge
      {{-50, 100, 100, 100}, {8, 212}},     // and from the left
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scroll_control_position(c.area, screen), c.expected) << c.area.x << "," << c.area.y;
  }
  // A display narrower than the window: from its left edge plus 8.
  EXPECT_EQ(scroll_control_position({1500, 0, 200, 100}, {1440, 0, 300, 900}).x, 1448);
}

TEST(ScrollCaptureGeometry, TheAreaIsInGlobalPointsByTheSourcesKind) {
  platform::fake::FakePointer pointer;
  const platform::DisplayLayout layout{
      .displays = {{.id = 1, .bounds = {0, 0, 1440, 900}}, {.id = 2, .bounds = {1440, 100, 1920, 1080}}},
      .main_display_id = 1};
  pointer.move_to(platform::Point{1500, 500});
  EXPECT_EQ(scroll_capture_rect({settings::DisplayTarget{2}}, layout, pointer),
            (platform::Rect{1440, 100, 1920, 1080}));
  EXPECT_EQ(scroll_capture_rect({settings::AreaSelection{2, 10, 20, 300, 400, {}, {}}}, layout, pointer),
            (platform::Rect{1450, 120, 300, 400}));
  EXPECT_EQ(scroll_capture_rect({settings::WindowTarget{77}}, layout, pointer),
            (platform::Rect{1440, 100, 1920, 1080}));
  pointer.move_to(std::nullopt);
  EXPECT_EQ(scroll_capture_rect({settings::WindowTarget{77}}, layout, pointer), (platform::Rect{0, 0, 1440, 900}));
}

}  // namespace
}  // namespace vantorix::screenshots
