#include "recording/display_list.h"

#include "platform/fake/fake_pointer.h"
#include "platform/fake/fake_screen_capture.h"

#include <gtest/gtest.h>

#include <optional>

namespace vantorix::recording {
namespace {

using platform::DisplayInfo;
using platform::Point;

const DisplayInfo kBuiltin{.id = 1, .bounds = {0, 0, 1512, 982}, .pixel_scale = 2.0, .is_builtin = true};
// Arranged left of the main display, so its origin is negative.
const DisplayInfo kLeft{.id = 7, .bounds = {-1920, -98, 1920, 1080}, .pixel_scale = 1.0, .is_builtin = false};
// Starts where the main display ends.
const DisplayInfo kRight{.id = 9, .bounds = {1512, 0, 1280, 800}, .pixel_scale = 1.0, .is_builtin = false};

class DisplayListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    capture.set_layout({.displays = {kBuiltin, kLeft, kRight}, .main_display_id = 1});
    capture.set_content({.displays = {kBuiltin, kLeft}, .windows = {}, .applications = {}});
  }

  platform::fake::FakeScreenCapture capture;
  platform::fake::FakePointer pointer;
};

TEST_F(DisplayListTest, ListsCapturableDisplaysWithOriginSizeAndFlags) {
  pointer.move_to(Point{-100, 500});
  auto displays = list_capture_displays(capture, pointer);
  ASSERT_TRUE(displays.has_value()) << displays.error().display();
  EXPECT_EQ(
      json::to_compact(*displays),
      R"([{"id":1,"x":0.0,"y":0.0,"width":1512,"height":982,"isMain":true,"isBuiltin":true,"hasPointer":false},)"
      R"({"id":7,"x":-1920.0,"y":-98.0,"width":1920,"height":1080,"isMain":false,"isBuiltin":false,"hasPointer":true}])");
}

TEST_F(DisplayListTest, PointerOnADisplayTheServiceDoesNotListMarksNone) {
  pointer.move_to(Point{1600, 10});  // on display 9, which only the desktop's layout knows
  auto displays = list_capture_displays(capture, pointer);
  ASSERT_TRUE(displays.has_value());
  for (const auto& entry : *displays) EXPECT_FALSE(entry.has_pointer) << entry.id;
}

TEST_F(DisplayListTest, RefusedContentFailsWithThePermissionSentenceWhileActiveDisplaysStillList) {
  capture.fail_content("not allowed");
  auto displays = list_capture_displays(capture, pointer);
  ASSERT_FALSE(displays.has_value());
  EXPECT_EQ(displays.error().display(),
            "The screen could not be captured (not allowed). Start Vantorix in an X11 session (DISPLAY set "
            "to a running X server this user may use) or a Wayland session with the desktop's "
            "screen-sharing portal, then reopen the app.");
  EXPECT_EQ(active_display_ids(capture), (std::vector<std::uint32_t>{1, 7, 9}));
}

TEST_F(DisplayListTest, DisplayUnderCursorUsesHalfOpenBounds) {
  const platform::DisplayLayout layout = capture.display_layout();
  const std::vector<std::uint32_t> all = {1, 7, 9};
  const std::vector<std::uint32_t> without_right = {1, 7};
  struct Row {
    std::optional<Point> position;
    const std::vector<std::uint32_t>* ids;
    std::optional<std::uint32_t> expected;
  };
  const Row rows[] = {
      {Point{0, 0}, &all, 1},
      {Point{1511.9, 981.9}, &all, 1},
      {Point{1512, 0}, &all, 9},  // the right edge belongs to the display that starts there
      {Point{1512, 0}, &without_right, std::nullopt},
      {Point{100, 982}, &all, std::nullopt},  // below the main display, where none starts
      {Point{-1920, -98}, &all, 7},
      {Point{-1920.5, 0}, &all, std::nullopt},
      {std::nullopt, &all, std::nullopt},  // the pointer cannot be read
  };
  for (const auto& row : rows) {
    pointer.move_to(row.position);
    EXPECT_EQ(display_under_cursor(layout, pointer, *row.ids), row.expected)
        << (row.position ? std::to_string(row.position->x) + "," + std::to_string(row.position->y) : "unknown");
  }
}

TEST_F(DisplayListTest, ActiveDisplaysStopAtSixteen) {
  platform::DisplayLayout many;
  for (std::uint32_t id = 1; id <= 20; ++id) many.displays.push_back({.id = id, .bounds = {}, .pixel_scale = 1});
  capture.set_layout(many);
  const auto ids = active_display_ids(capture);
  ASSERT_EQ(ids.size(), 16u);
  EXPECT_EQ(ids.front(), 1u);
  EXPECT_EQ(ids.back(), 16u);
}

}  // namespace
}  // namespace vantorix::recording
