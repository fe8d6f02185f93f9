/*
 * Scrolls a test window under Xvfb with synthetic wheel input and checks what the screen capture
 * sees, first with single stills and then with the thread that stitches a whole page. The window
 * paints the number of each page row into its pixels, so a captured row tells which part of the
 * page it came from. Input, redrawing and capture run independently of the test, so it polls for a
 * state before it takes the next step. Wheel rounding is checked separately, without a server.
 */
#include "screenshots/scroll/scroll_capture_thread.h"

#include "platform/linux/x11_pointer.h"
#include "platform/linux/x11_screen_capture.h"
#include "platform/linux/x11_synthetic_input.h"
#include "support/scrolling_page_window.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantorix::screenshots {
namespace {

using namespace std::chrono_literals;
using test_support::ScrollingPageWindow;

// The page row shown in an RGBA row, read from its first pixel; none for a colour that is no row's.
std::optional<std::uint32_t> page_row_of(const std::uint8_t* pixel) {
  // Blue is a fixed marker, red holds the low byte of the row and green the high byte. Row 1199 is
  // 0x4AF, so red is 0xAF and green 0x04.
  if (pixel[2] != 0x5A) return std::nullopt;
  return std::uint32_t{pixel[0]} | std::uint32_t{pixel[1]} << 8;
}

class X11ScrollCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto executable = test_support::find_program("Xvfb");
    // Skipping or failing here keeps the test body from running, so the bodies can use the members
    // without checking them.
    if (!executable) GTEST_SKIP() << "Xvfb is not installed; the X11 scrolling capture tests need it";
    ASSERT_EQ(server_.start(*executable, 640, 480), "");
    capture_ = std::make_shared<platform::linux::X11ScreenCapture>(
        platform::linux::X11StreamOptions{.display_name = server_.display_name()});
    pointer_ = std::make_shared<platform::linux::X11Pointer>(server_.display_name());
    input_ = std::make_shared<platform::linux::X11SyntheticInput>(server_.display_name());
    const auto layout = capture_->display_layout();
    ASSERT_TRUE(layout.main_display_id);
    display_ = *layout.main_display_id;
  }

  // The condition is checked at least once, then about every 10 ms for up to 30 seconds. Running
  // out of time gives false, so the caller's assertion fails instead of the test hanging.
  template <class Done>
  static bool wait_until(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }

  // Declared first and so destroyed last: the objects below that connect to this server are
  // released before it goes away.
  test_support::XvfbServer server_;
  std::shared_ptr<platform::linux::X11ScreenCapture> capture_;
  std::shared_ptr<platform::linux::X11Pointer> pointer_;
  std::shared_ptr<platform::linux::X11SyntheticInput> input_;
  std::uint32_t display_ = 0;
};

TEST_F(X11ScrollCapture, AStillSourceKeepsItsSizeAndSeesTheWheelScrollTheWindow) {
  ScrollingPageWindow window(server_.display_name(), {40, 30, 200, 160, 500, 50});
  ASSERT_TRUE(window.is_connected());
  const platform::ContentFilter filter{platform::DisplayContent{display_, {}, {}}, 1.0};
  auto source = capture_->prepare_still_source(
      filter, {.width = 200, .height = 160, .source_rect = platform::Rect{40, 30, 200, 160}});
  ASSERT_TRUE(source) << source.error().display();
  const auto top_row = [&]() -> std::optional<std::uint32_t> {
    auto still = (*source)->capture_still();
    // 999'999 is more than the two bytes of a row number can hold, so a failed or wrongly sized
    // still matches no expected row and the wait goes on.
    if (!still || still->width != 200 || still->height != 160 || still->rgba.size() != 200u * 160 * 4) return 999'999;
    return page_row_of(still->rgba.data());
  };
  // The window must be visible at its first row before the scroll, or the later rows would prove
  // nothing.
  ASSERT_TRUE(wait_until([&] { return top_row() == 0u; }));
  // 0.45 × 160 points is 72 pixels: one click of 50 rows.
  ASSERT_TRUE(input_->post_scroll({140, 110}, -72));
  ASSERT_TRUE(wait_until([&] { return top_row() == 50u; }));
  EXPECT_EQ(window.clicks(), 1u);
  ASSERT_TRUE(input_->post_scroll({140, 110}, 160));
  // 160 pixels towards the top: three clicks. The first already reaches the top, so the picture
  // alone cannot tell that the other two have arrived.
  ASSERT_TRUE(wait_until([&] { return window.clicks() >= 4u && top_row() == 0u; }));
  // One click down and three up (160 / 50 is 3.2, rounded to 3) make four, and the count shows
  // that no extra click was sent.
  EXPECT_EQ(window.clicks(), 4u);
  ASSERT_TRUE(input_->warp_pointer({10, 20}));
  EXPECT_EQ(pointer_->position(), (platform::Point{10, 20}));
}

TEST_F(X11ScrollCapture, AutomaticScrollingStitchesTheWholePageInOrder) {
  constexpr std::uint32_t kPageRows = 1200;
  ScrollingPageWindow window(server_.display_name(), {100, 60, 320, 240, kPageRows, 50});
  ASSERT_TRUE(window.is_connected());
  struct Reports {
    std::mutex mutex;
    std::vector<ScrollProgress> seen;
  };
  // The callback holds its own reference, so the list stays alive as long as the callback does.
  // The mutex is needed because reports can arrive while the test is reading them.
  auto reports = std::make_shared<Reports>();
  const settings::CaptureSource source{settings::AreaSelection{display_, 100, 60, 320, 240, {}, {}}};
  auto thread = ScrollCaptureThread::start(source, {100, 60, 320, 240},
                                           {capture_, pointer_, input_, [reports](const ScrollProgress& progress) {
                                              std::lock_guard lock(reports->mutex);
                                              reports->seen.push_back(progress);
                                            }});
  ASSERT_TRUE(thread);
  const auto has_status = [&](std::string_view status) {
    std::lock_guard lock(reports->mutex);
    return std::ranges::any_of(reports->seen, [&](const ScrollProgress& r) { return r.status == status; });
  };
  // The first frame by hand, then the application scrolls to the end of the page.
  ASSERT_TRUE(wait_until([&] { return has_status("starting"); }));
  thread->flags().auto_scroll.store(true);
  ASSERT_TRUE(wait_until([&] { return has_status("end"); }));
  // Reaching the end of the page switches automatic scrolling off without help from the test.
  EXPECT_FALSE(thread->flags().auto_scroll.load());
  // The stop request comes before join, which waits for the thread and hands over the stitched
  // picture.
  thread->request_stop();
  const auto stitched = thread->join();
  ASSERT_TRUE(stitched);
  EXPECT_FALSE(has_status("lost"));
  // With 240 of 1200 rows visible, the furthest offset is 960.
  EXPECT_EQ(window.offset(), kPageRows - 240);
  ASSERT_EQ(stitched->width, 320u);
  ASSERT_EQ(stitched->canvas_rows(), kPageRows);
  // A row that is missing, doubled or out of place breaks the match between its number and its
  // position. Looking at the first and last pixel also catches a row put together from two parts
  // of the page.
  for (std::uint32_t row = 0; row < kPageRows; ++row) {
    const std::uint8_t* pixels = stitched->canvas.data() + std::size_t{row} * 320 * 4;
    ASSERT_EQ(page_row_of(pixels), row) << "canvas row " << row;
    ASSERT_EQ(page_row_of(pixels + 319 * 4), row) << "canvas row " << row;
  }
}

TEST(WheelClicks, ADeltaTurnsIntoTheNearestWholeClicksAtLeastOne) {
  // A click is worth 50 and halves round away from zero: 74 gives 1 and 75 gives 2. Zero still
  // gives one click. The last delta is the smallest 32-bit value, whose positive counterpart would
  // overflow.
  for (const auto& [delta, clicks] : std::vector<std::pair<std::int32_t, std::int32_t>>{
           {-270, -5}, {-40, -1}, {-1, -1}, {1, 1}, {74, 1}, {75, 2}, {0, 1}, {-2147483647 - 1, -42949673}}) {
    EXPECT_EQ(platform::linux::wheel_clicks(delta), clicks) << delta;
  }
}

}  // namespace
}  // namespace vantorix::screenshots
