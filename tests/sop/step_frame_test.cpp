#include "sop/session/step_frame.h"

#include "platform/fake/fake_pointer.h"
#include "platform/fake/fake_screen_capture.h"
#include "sop/session/sop_services.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vantorix::sop {
namespace {

using namespace std::chrono_literals;

// Two displays side by side: 800 × 600 points at scale 1 (the main one), and 400 × 300 points at
// scale 2 on its right.
const platform::DisplayInfo kLeft{1, platform::Rect{0, 0, 800, 600}, 1.0, true};
const platform::DisplayInfo kRight{2, platform::Rect{800, 0, 400, 300}, 2.0, false};
const Clock::time_point kClick = Clock::time_point{} + 100s;

// The right display's picture: 800 × 600 pixels of grey with one pixel of B 1, G 2, R 3 at (600, 200),
// where the point (1100, 100) lies.
std::shared_ptr<const platform::ScreenPicture> right_picture() {
  platform::ScreenPicture picture{800, 600, std::vector<std::uint8_t>(800 * 600 * 4, 0x40)};
  std::uint8_t* marked = picture.bgrx.data() + (std::size_t{200} * 800 + 600) * 4;
  marked[0] = 1;
  marked[1] = 2;
  marked[2] = 3;
  return std::make_shared<const platform::ScreenPicture>(std::move(picture));
}

DisplayFrame right_frame(Clock::time_point arrived) {
  return DisplayFrame{arrived, kRight.id, kRight.bounds, kRight.pixel_scale, right_picture()};
}

struct Grab {
  std::shared_ptr<platform::fake::FakeScreenCapture> capture = std::make_shared<platform::fake::FakeScreenCapture>();
  SessionShared shared;
  FrameChannel encoder;
  std::string id;

  explicit Grab(settings::SopScreenshot screenshot = settings::SopScreenshot::Screen) {
    capture->set_layout(platform::DisplayLayout{{kLeft, kRight}, kLeft.id});
    capture->set_content(platform::ShareableContent{{kLeft, kRight}, {}, {}});
    capture->set_image(platform::Image{800, 600, std::vector<std::uint8_t>(800 * 600 * 4, 0x80)});
    auto services = std::make_shared<SopServices>();
    services->capture = capture;
    services->pointer = std::make_shared<platform::fake::FakePointer>();
    services->now = [] { return kClick + 7ms; };
    shared.services = services;
    shared.draft_folder = "/drafts/d";
    shared.settings.screenshot = screenshot;
    auto steps = shared.steps.lock();
    *steps = new_step_builder("abc", false);
    id = push_step(*steps, {}, true).id;
  }

  // Grabs the step's image and answers what went to the encoder.
  FrameRequest grab(std::optional<DisplayFrame> frame, double px, double py,
                    std::optional<platform::Rect> window = std::nullopt) {
    grab_step_frame(shared, id, std::move(frame), kClick, px, py, window, encoder);
    auto request = encoder.pop_until(std::chrono::steady_clock::now());
    EXPECT_TRUE(request) << "nothing was sent to the encoder";
    return request.value_or(FrameRequest{});
  }
  StepShot shot() {
    auto steps = shared.steps.lock();
    return find_step_by_id(steps->steps, id)->screenshot.value_or(StepShot{});
  }
};

TEST(StepFrame, AStreamFrameKeepsItsAgeAtTheClick) {
  for (const auto& [arrived, age] : std::vector<std::pair<Clock::time_point, std::uint64_t>>{
           {kClick - 250ms, 250}, {kClick - 1500us, 1}, {kClick + 10ms, 0}}) {
    Grab g;
    const FrameRequest request = g.grab(right_frame(arrived), 1000, 150);
    EXPECT_EQ(g.shot().frame_age_ms, age);
    EXPECT_EQ(g.shot(), (StepShot{g.id, kRight.bounds, 2.0, age, kRight.id, 800, 600}));
    EXPECT_TRUE(request.point_inside);
    EXPECT_DOUBLE_EQ(request.relative_x, 0.5);
    EXPECT_EQ(request.path, "/drafts/d/assets/" + g.id + ".png");
    EXPECT_EQ(g.shared.latency.lock()->frame, std::vector<std::uint64_t>{7}) << "the click to the pixels being ready";
    EXPECT_EQ(g.shared.latency.lock()->frame_age, std::vector<std::uint64_t>{age});
  }
}

TEST(StepFrame, WithoutAFrameTheDisplayUnderTheClickOrElseTheMainOneIsTaken) {
  struct Row {
    const char* name;
    platform::Point click;
    std::uint32_t display;
    bool inside;
  };
  for (const Row& row : std::vector<Row>{{"right display", {1000, 10}, kRight.id, true},
                                         {"its left edge", {800, 10}, kRight.id, true},
                                         {"on no display", {-50, -50}, kLeft.id, false}}) {
    Grab g;
    const FrameRequest request = g.grab(std::nullopt, row.click.x, row.click.y);
    ASSERT_FALSE(g.capture->display_filters().empty()) << row.name;
    EXPECT_EQ(g.capture->display_filters().back().display_id, row.display) << row.name;
    EXPECT_EQ(g.shot().display_id, row.display) << row.name;
    EXPECT_EQ(g.shot().frame_age_ms, 0u) << row.name;
    EXPECT_EQ(request.point_inside, row.inside) << row.name;
    if (!row.inside) {
      EXPECT_LT(request.relative_x, 0) << row.name;
    }
  }
}

TEST(StepFrame, AFailedFallbackLeavesTheStepWithoutScreenshot) {
  Grab g;
  g.capture->set_image(common::AppError::message("the display is asleep"));
  grab_step_frame(g.shared, g.id, std::nullopt, kClick, 10, 10, std::nullopt, g.encoder);
  EXPECT_FALSE(g.encoder.pop_until(std::chrono::steady_clock::now()));
  EXPECT_FALSE(find_step_by_id(g.shared.steps.lock()->steps, g.id)->screenshot);
  EXPECT_TRUE(g.shared.latency.lock()->frame.empty()) << "no measurement either";
}

TEST(StepFrame, WindowScreenshotsCropToTheClickedWindowsVisiblePart) {
  struct Row {
    const char* name;
    platform::Rect window;
    platform::Point click;
    platform::Rect bounds;  // what the image shows
    std::uint32_t width;
    std::uint32_t height;
  };
  const std::vector<Row> rows = {
      {"20 pixels wide", {900, 0, 10, 300}, {905, 10}, {900, 0, 10, 300}, 20, 600},
      {"14 pixels wide", {900, 0, 7, 300}, {905, 10}, kRight.bounds, 800, 600},
      {"beyond the display", {1100, 100, 300, 100}, {1150, 150}, {1100, 100, 100, 100}, 200, 200},
      {"click just outside", {900, 0, 100, 100}, {1000, 50}, kRight.bounds, 800, 600},
  };
  for (const Row& row : rows) {
    Grab g(settings::SopScreenshot::Window);
    const FrameRequest request = g.grab(right_frame(kClick), row.click.x, row.click.y, row.window);
    EXPECT_EQ(g.shot().bounds, row.bounds) << row.name;
    EXPECT_EQ(request.width, row.width) << row.name;
    EXPECT_EQ(request.height, row.height) << row.name;
    EXPECT_EQ(request.pixels.size(), std::size_t{row.width} * row.height * 4) << row.name;
    EXPECT_DOUBLE_EQ(g.shot().pixel_ratio, 2.0) << row.name;
  }
  Grab g(settings::SopScreenshot::Window);
  const FrameRequest cropped = g.grab(right_frame(kClick), 1150, 150, platform::Rect{1100, 100, 300, 100});
  EXPECT_EQ(std::vector<std::uint8_t>(cropped.pixels.begin(), cropped.pixels.begin() + 4),
            (std::vector<std::uint8_t>{3, 2, 1, 255}))
      << "the crop starts at the window's corner";
  Grab screen;
  EXPECT_EQ(screen.grab(right_frame(kClick), 1150, 150, platform::Rect{1100, 100, 300, 100}).width, 800u)
      << "screen screenshots are never cropped";
}

TEST(StepFrame, ASecondGrabReplacesTheStepsScreenshot) {
  Grab g;
  g.grab(right_frame(kClick - 40ms), 1000, 10);
  g.grab(std::nullopt, 10, 10);
  EXPECT_EQ(g.shot(), (StepShot{g.id, kLeft.bounds, 1.0, 0, kLeft.id, 800, 600}));
}

}  // namespace
}  // namespace vantorix::sop
