/*
 * Checks editor_window_size against a table of picture sizes, display sizes and scales;
 * SCOPED_TRACE names the row that fails.
 */
#include "screenshots/editor/editor_window_size.h"

#include <gtest/gtest.h>

namespace vantorix::screenshots {
namespace {

TEST(EditorWindowSize, FitsThePictureInPointsBetweenTheSmallestSizeAndTheDisplay) {
  struct Case {
    const char* name;
    std::uint32_t width, height;
    std::optional<PointSize> display;
    std::optional<double> scale;
    PointSize size;
  };
  // The rows show picture pixels divided by the scale, plus 96 points across and 220 down, held to
  // 90% of the display's width and 88% of its height, and last raised to 960 x 640. For 3000 x
  // 2000 at 2: 1500 + 96 = 1596 and 1000 + 220 = 1220. On 1440 x 900 the caps are 1296 and 792.
  const Case cases[] = {
      {"2880 x 1800 on 1440 x 900 at 2", 2880, 1800, PointSize{1440, 900}, 2.0, {1296, 792}},
      {"a small picture gets the smallest window", 200, 100, PointSize{1440, 900}, 2.0, {960, 640}},
      {"scale unknown counts as 2", 3000, 2000, PointSize{2560, 1440}, std::nullopt, {1596, 1220}},
      {"scale below 1 is raised to 1", 1200, 700, PointSize{2560, 1440}, 0.5, {1296, 920}},
      {"display unknown: at most 1440 x 900", 5000, 5000, std::nullopt, 1.0, {1440, 900}},
      {"a display smaller than the smallest window still gets it", 5000, 5000, PointSize{800, 600}, 1.0, {960, 640}},
      {"unreadable header: 1280 x 800 at 2",
       kUnknownPictureWidth,
       kUnknownPictureHeight,
       PointSize{1440, 900},
       2.0,
       {960, 640}},
      {"unreadable header at 1",
       kUnknownPictureWidth,
       kUnknownPictureHeight,
       PointSize{1920, 1080},
       1.0,
       {1376, 950.4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PointSize size = editor_window_size(c.width, c.height, c.display, c.scale);
    EXPECT_DOUBLE_EQ(size.width, c.size.width);
    EXPECT_DOUBLE_EQ(size.height, c.size.height);
  }
}

}  // namespace
}  // namespace vantorix::screenshots
