/*
 * Checks how a requested source becomes what the capture needs: a display, a region in points, a
 * size in pixels and a content filter. The fixture gives the fake capture and pointer one fixed
 * desktop, and resolve() hands them on with a display, window or area source, or with none. Tests
 * replace the listing, move the pointer or make a step fail before they resolve, then compare the
 * result or the filters the fake noted.
 */
#include "recording/source_resolution.h"

#include "platform/fake/fake_pointer.h"
#include "platform/fake/fake_screen_capture.h"

#include <gtest/gtest.h>

#include <variant>

namespace vantorix::recording {
namespace {

using platform::ApplicationInfo;
using platform::DisplayContent;
using platform::DisplayInfo;
using platform::Point;
using platform::Rect;
using platform::WindowInfo;
using settings::AreaSelection;
using settings::CaptureSource;

// The two ids must differ: the filters leave out the process the fake reports as its own, and the
// editor stands for someone else's.
constexpr std::int32_t kOwnPid = 4242;
constexpr std::int32_t kOtherPid = 77;

// The main display at scale 2, a second display right of it, our own windows and another app's.
class SourceResolutionTest : public ::testing::Test {
 protected:
  const DisplayInfo main_display{.id = 1, .bounds = {0, 0, 1512, 982}, .pixel_scale = 2.0, .is_builtin = true};
  const DisplayInfo side_display{.id = 2, .bounds = {1512, 0, 1001, 700}, .pixel_scale = 1.0, .is_builtin = false};
  const WindowInfo camera{.id = 50,
                          .title = "Camera",
                          .frame = {1200, 700, 220, 220},
                          .is_on_screen = true,
                          .layer = 3,
                          .owner = ApplicationInfo{kOwnPid, "Vantorix"}};
  // Belongs to the same process as the camera window, so a filter that excepts all our windows
  // would show up by this id.
  const WindowInfo recorder_bar{.id = 51,
                                .title = "Recorder",
                                .frame = {500, 600, 392, 368},
                                .is_on_screen = true,
                                .layer = 3,
                                .owner = ApplicationInfo{kOwnPid, "Vantorix"}};
  const WindowInfo editor{.id = 60,
                          .title = "Notes",
                          .frame = {1600.25, 100, 640.5, 480.2},
                          .is_on_screen = false,  // minimised windows are still found
                          .layer = 0,
                          .owner = ApplicationInfo{kOtherPid, "Editor"}};

  // The layout names the main display and the content is what can be recorded. Both are set, so
  // that a test can take a display out of the content while it stays the main one.
  void SetUp() override {
    capture.set_own_process_id(kOwnPid);
    capture.set_layout({.displays = {main_display, side_display}, .main_display_id = 1});
    capture.set_content({.displays = {main_display, side_display},
                         .windows = {camera, recorder_bar, editor},
                         .applications = {{kOwnPid, "Vantorix"}, {kOtherPid, "Editor"}}});
    pointer.move_to(std::nullopt);
  }

  common::Result<ResolvedSource> resolve(std::optional<CaptureSource> source,
                                         std::optional<std::uint32_t> display_id = {}, bool quick = false) {
    return resolve_capture_source(capture, pointer, source, display_id, quick);
  }

  // pw and ph are the optional pixel size; left out, the size comes from w and h in points.
  static CaptureSource area(std::uint32_t display, double x, double y, double w, double h,
                            std::optional<std::uint32_t> pw = {}, std::optional<std::uint32_t> ph = {}) {
    return {AreaSelection{display, x, y, w, h, pw, ph}};
  }

  platform::fake::FakeScreenCapture capture;
  platform::fake::FakePointer pointer;
};

TEST_F(SourceResolutionTest, PixelSizesRoundThenClampThenClearTheLowestBit) {
  struct Row {
    double points, scale;
    std::uint32_t expected;
  };
  // 100.25 points at scale 2 are 200.5, round to 201 and lose the lowest bit: 200. 0.5 rounds to 1
  // and is raised to 2. 1e12 is cut to the largest 32-bit value, 4294967295, and then made even;
  // converting it uncut would be undefined behaviour.
  const Row rows[] = {
      {1512, 2.0, 3024}, {100.25, 2.0, 200}, {100.75, 1.0, 100}, {0.5, 1.0, 2},
      {0, 2.0, 2},       {3, 1.0, 2},        {2.5, 1.0, 2},      {1e12, 1.0, 4294967294},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(pixels_from_points(row.points, row.scale), row.expected) << row.points << " × " << row.scale;
  }
  EXPECT_EQ(even(4294967295u), 4294967294u);
  // Halves go away from zero on both sides, so -2.5 gives -3 and not -2.
  EXPECT_EQ(round_half_away(-2.5), -3);
  EXPECT_EQ(round_half_away(2.5), 3);
}

TEST_F(SourceResolutionTest, DisplaySourceLeavesOutOurWindows) {
  auto resolved = resolve(CaptureSource{settings::DisplayTarget{1}});
  ASSERT_TRUE(resolved.has_value()) << resolved.error().display();
  EXPECT_EQ(resolved->pixel_width, 3024u);
  EXPECT_EQ(resolved->pixel_height, 1964u);
  EXPECT_EQ(resolved->region, main_display.bounds);
  // No source rectangle means the whole display; an area source sets one.
  EXPECT_FALSE(resolved->source_rect.has_value());
  EXPECT_FALSE(resolved->is_single_window);
  EXPECT_EQ(
      capture.display_filters(),
      (std::vector<DisplayContent>{{.display_id = 1, .excluded_process_ids = {kOwnPid}, .excepted_window_ids = {}}}));
}

TEST_F(SourceResolutionTest, QuickRecordingKeepsTheCameraPreviewVisible) {
  auto resolved = resolve(CaptureSource{settings::DisplayTarget{2}}, std::nullopt, true);
  ASSERT_TRUE(resolved.has_value());
  // Window 50 is the camera. The recorder bar, 51, has the same owner and stays left out.
  EXPECT_EQ(capture.display_filters().back(),
            (DisplayContent{.display_id = 2, .excluded_process_ids = {kOwnPid}, .excepted_window_ids = {50}}));
}

TEST_F(SourceResolutionTest, WithoutSourceTheDisplayIdThenThePointersDisplayThenTheMainDisplay) {
  struct Row {
    std::optional<std::uint32_t> display_id;
    std::optional<Point> pointer;
    std::uint32_t expected;
  };
  const Row rows[] = {
      {2, Point{10, 10}, 2},  // the given id wins over the pointer
      {std::nullopt, Point{1600, 10}, 2},
      {std::nullopt, Point{-50, 10}, 1},  // the pointer lies on no display
      {std::nullopt, std::nullopt, 1},    // the pointer cannot be read
      {9, std::nullopt, 1},               // a display that is gone: the main display
  };
  for (const auto& row : rows) {
    pointer.move_to(row.pointer);
    auto resolved = resolve(std::nullopt, row.display_id);
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(resolved->display.id, row.expected);
  }
}

TEST_F(SourceResolutionTest, DisconnectedDisplayFallsBackToMainThenFirstThenFails) {
  // The layout still names display 1 as the main one, but it can no longer be recorded, so the
  // first display listed is taken.
  capture.set_content({.displays = {side_display}, .windows = {}, .applications = {}});
  auto resolved = resolve(CaptureSource{settings::DisplayTarget{1}});
  ASSERT_TRUE(resolved.has_value());
  EXPECT_EQ(resolved->display.id, 2u);

  for (const auto& source : {CaptureSource{settings::DisplayTarget{1}}, area(1, 0, 0, 100, 100),
                             CaptureSource{settings::WindowTarget{60}}}) {
    // The editor window is still listed, yet its source fails like the others: a window recording
    // needs a display too.
    capture.set_content({.displays = {}, .windows = {editor}, .applications = {}});
    auto failed = resolve(source);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().display(), "No display to record");
  }
}

TEST_F(SourceResolutionTest, WindowSourceFollowsTheWindowsFrame) {
  auto resolved = resolve(CaptureSource{settings::WindowTarget{60}});
  ASSERT_TRUE(resolved.has_value()) << resolved.error().display();
  EXPECT_TRUE(resolved->is_single_window);
  EXPECT_EQ(resolved->region, editor.frame);
  EXPECT_EQ(resolved->display.id, 1u);  // the main display, not the one the window is on
  // The fake gives the window the scale of the display its frame starts on (1.0 here).
  EXPECT_EQ(resolved->pixel_width, 640u);
  // 480.2 rounds to 480. The width goes from 640.5 to 641 and then down to the even 640.
  EXPECT_EQ(resolved->pixel_height, 480u);
  EXPECT_TRUE(std::holds_alternative<platform::WindowContent>(resolved->filter.content));

  auto closed = resolve(CaptureSource{settings::WindowTarget{99}});
  ASSERT_FALSE(closed.has_value());
  EXPECT_EQ(closed.error().display(), "That window is no longer open. Choose it again.");
}

TEST_F(SourceResolutionTest, AreaInPointsIsRoundedAndKeptOnItsDisplay) {
  struct Row {
    CaptureSource source;
    Rect expected_rect;
    std::uint32_t pixel_width, pixel_height;
  };
  // First row: 10 points grow to 16, and 1505 + 16 would pass 1512, so x becomes 1496; at scale 2
  // that is 32 pixels. Third row: 1001 / 2 = 500.5 points, kept unrounded, and the odd pixel size
  // stays. Fourth row: 4000 / 2 = 2000 points are cut to 1512, while the pixel size remains 4000.
  // Last row: one pixel value below 2 discards both, so the 300 is not used.
  const Row rows[] = {
      // 10 × 10 at x 1505 of 1512: pushed left to fit the 16-point minimum.
      {area(1, 1505, 20, 10, 10), {1496, 20, 16, 16}, 32, 32},
      {area(1, 10.4, 20.6, 100.3, 50.2), {10, 21, 100, 50}, 200, 100},
      // Pixel sizes of 2 or more give the size exactly and the points from the scale.
      {area(1, 100, 100, 1, 1, 1001u, 601u), {100, 100, 500.5, 300.5}, 1001, 601},
      // Too large for the display: cut to it and moved back inside.
      {area(1, 1400, 900, 1, 1, 4000u, 4000u), {0, 0, 1512, 982}, 4000, 4000},
      // A pixel size below 2 falls back to the points.
      {area(1, -50, -50, 5000, 5000, 1u, 300u), {0, 0, 1512, 982}, 3024, 1964},
  };
  for (const auto& row : rows) {
    auto resolved = resolve(row.source);
    ASSERT_TRUE(resolved.has_value()) << resolved.error().display();
    EXPECT_EQ(resolved->source_rect, row.expected_rect);
    EXPECT_EQ(resolved->pixel_width, row.pixel_width);
    EXPECT_EQ(resolved->pixel_height, row.pixel_height);
  }
}

TEST_F(SourceResolutionTest, AreaRegionIsPlacedOnItsDisplayInGlobalPoints) {
  auto resolved = resolve(area(2, 10, 20, 300, 200));
  ASSERT_TRUE(resolved.has_value());
  // The area's x counts from its own display's left edge: 1512 + 10 = 1522. y stays 20, as that
  // display starts at 0.
  EXPECT_EQ(resolved->region, (Rect{1522, 20, 300, 200}));
  EXPECT_EQ(resolved->pixel_width, 300u);
}

TEST_F(SourceResolutionTest, DisplayNarrowerThanTheMinimumAreaKeepsTheAreaInside) {
  const DisplayInfo tiny{.id = 5, .bounds = {0, 0, 10, 8}, .pixel_scale = 1.0, .is_builtin = false};
  capture.set_content({.displays = {tiny}, .windows = {}, .applications = {}});
  // The display's size wins over the 16-point minimum: 100 × 100 is cut to 10 × 8, and only the
  // origin 0, 0 keeps that inside.
  auto resolved = resolve(area(5, 4, 4, 100, 100));
  ASSERT_TRUE(resolved.has_value());
  EXPECT_EQ(resolved->source_rect, (Rect{0, 0, 10, 8}));
}

TEST_F(SourceResolutionTest, FailuresCarryTheServicesDescription) {
  capture.fail_display_filter("no such display");
  auto display = resolve(CaptureSource{settings::DisplayTarget{1}});
  ASSERT_FALSE(display.has_value());
  EXPECT_EQ(display.error().display(), "Could not set up capture: no such display");

  capture.fail_window_filter("window unreadable");
  auto window = resolve(CaptureSource{settings::WindowTarget{60}});
  ASSERT_FALSE(window.has_value());
  EXPECT_EQ(window.error().display(), "Could not set up window capture: window unreadable");

  // A display can only be chosen from the listing, so a listing that fails is reported before any
  // choice is made.
  capture.fail_content("denied");
  auto content = resolve(std::nullopt);
  ASSERT_FALSE(content.has_value());
  EXPECT_EQ(content.error().display(),
            "The screen could not be captured (denied). Start Vantorix in an X11 session (DISPLAY set to a "
            "running X server this user may use) or a Wayland session with the desktop's "
            "screen-sharing portal, then reopen the app.");
}

}  // namespace
}  // namespace vantorix::recording
