#include "recording/pickers/area_clamp.h"

#include "common/clamp_value.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vantorix::recording {
namespace {

TEST(ClampValue, CrossedBoundsGiveTheUpperOne) {
  EXPECT_EQ(common::clamp_value(5, 0, 10), 5);
  EXPECT_EQ(common::clamp_value(-5, 0, 10), 0);
  EXPECT_EQ(common::clamp_value(50, 0, 10), 10);
  EXPECT_EQ(common::clamp_value(5, 16, 4), 4);
  EXPECT_EQ(common::clamp_value(-5, 16, -4), -4);
}

std::string text(const settings::AreaSelection& a) {
  std::string out = std::to_string(a.display_id) + ": " + std::to_string(static_cast<long long>(a.x)) + "," +
                    std::to_string(static_cast<long long>(a.y)) + " " +
                    std::to_string(static_cast<long long>(a.width)) + "x" +
                    std::to_string(static_cast<long long>(a.height));
  if (a.pixel_width) out += " px " + std::to_string(*a.pixel_width) + "x" + std::to_string(*a.pixel_height);
  return out;
}

TEST(AreaClamp, AreasStayInsideTheirDisplayAtLeastSixteenPointsWide) {
  const PickerWindow display{7, {0, 0, 1512, 982}};
  const double huge = std::numeric_limits<double>::max();
  struct Case {
    ConfirmedArea area;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{-50, 10, 5, 5000}, "7: 0,10 16x972"},
      {{1510, 0, 400, 300}, "7: 1496,0 16x300"},
      {{100.5, 200.49, 300.5, 99.5}, "7: 101,200 301x100"},
      {{-huge, huge, huge, -huge}, "7: 0,966 1512x16"},
      {{10, 10, 100, 100, 1, 20000}, "7: 10,10 100x100 px 2x16384"},
      {{10, 10, 100, 100, 1920, std::nullopt}, "7: 10,10 100x100"},
      {{10, 10, 100, 100, std::nullopt, 1080}, "7: 10,10 100x100"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(clamp_to_display(display, {0, 0}, c.area)), c.expected);
}

TEST(AreaClamp, DisplaysSmallerThanTheSmallestAreaKeepTheAreaOnThem) {
  const PickerWindow tiny{3, {500, 0, 10, 12}};
  EXPECT_EQ(text(clamp_to_display(tiny, {0, 0}, {4, 4, 100, 100})), "3: 0,0 10x12");
  EXPECT_EQ(text(clamp_to_display(tiny, {0, 0}, {-4, -4, 1, 1})), "3: 0,0 10x12");
}

TEST(AreaClamp, TheWindowOffsetCountsOnlyWithinADisplaysSize) {
  const PickerWindow second{2, {1512, -100, 1920, 1080}};
  struct Case {
    std::optional<platform::Point> position;
    std::optional<double> scale;
    platform::Point offset;
  };
  const std::vector<Case> cases = {
      {platform::Point{1512, -100}, 1.0, {0, 0}},
      {platform::Point{1512, -75}, 1.0, {0, 25}},
      {platform::Point{3024, -150}, 2.0, {0, 25}},
      // Less than this display's width away still counts; a width or more does not.
      {platform::Point{0, 0}, 1.0, {-1512, 100}},
      {std::nullopt, 1.0, {-1512, 100}},
      {platform::Point{-500, -100}, 1.0, {0, 0}},
      {platform::Point{1512, 1000}, 1.0, {0, 0}},
      {platform::Point{1512, -75}, std::nullopt, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(picker_window_offset(second, c.position, c.scale), c.offset);
  EXPECT_EQ(text(clamp_to_display(second, {0, 25}, {10, 10, 100, 100})), "2: 10,35 100x100");
}

}  // namespace
}  // namespace vantorix::recording
