/*
 * Checks the text that carries a mask's hole and the plan that gives each usable display one mask
 * window.
 */
#include "screenshots/masks/mask_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::screenshots {
namespace {

TEST(MaskWindows, AHoleIsWrittenInShortestDecimalsAndOnlyFourFiniteNumbers) {
  EXPECT_EQ(mask_fragment(std::nullopt), "recording-mask");
  EXPECT_EQ(mask_fragment(platform::Rect{100, 80, 640, 480}), "recording-mask?hole=100,80,640,480");
  EXPECT_EQ(mask_fragment(platform::Rect{0.5, -12, 1e-3, 333.25}), "recording-mask?hole=0.5,-12,0.001,333.25");
}

TEST(MaskWindows, DisplaysWithoutSizeOrOutsideTheLayoutGetNoMask) {
  const platform::DisplayLayout layout{
      {platform::DisplayInfo{1, {0, 0, 1440, 900}, 1.0, true}, platform::DisplayInfo{2, {1440, 0, 0, 800}, 1.0, false},
       platform::DisplayInfo{3, {-1280, 0, 1280, 1024}, 1.0, false}},
      1};
  const settings::CaptureSource area{settings::AreaSelection{3, 10, 20, 30, 40, {}, {}}};
  // Masks follow the order of the requested ids. Display 2 has no width and 9 is not in the
  // layout, so 3 and 1 remain. Only 3, the area's display, gets a hole, written as 10,20,30,40
  // without adding that display's -1280 origin.
  const auto masks = plan_mask_windows(area, layout, {3, 2, 1, 9});
  ASSERT_EQ(masks.size(), 2u);
  EXPECT_EQ(masks[0], (MaskWindow{"recording-mask-3", "recording-mask?hole=10,20,30,40", {-1280, 0, 1280, 1024}}));
  EXPECT_EQ(masks[1], (MaskWindow{"recording-mask-1", "recording-mask", {0, 0, 1440, 900}}));
}

}  // namespace
}  // namespace vantorix::screenshots
