#include "screenshots/scroll/stitch_scroll_capture.h"

#include "platform/fake/fake_scrolled_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::screenshots {
namespace {

using namespace std::chrono_literals;

// The fake's page, played as the loop's devices: it moves by the scroll events the loop posts
// (one pixel a unit), or by a script of offsets, one per grab.
class ScrolledPage final : public StitchDevices {
 public:
  ScrolledPage(std::uint32_t width, std::uint32_t page_rows, std::uint32_t viewport, std::uint32_t header,
               std::uint32_t footer)
      : layout_{width, page_rows, viewport, header, footer} {}

  std::uint32_t last_offset() const { return layout_.last_offset(); }
  std::vector<std::uint8_t> whole_page() const { return platform::fake::scrolled_page_whole(layout_); }

  // Script.
  std::vector<std::uint32_t> offsets;                  // one per grab; empty: keep the current one
  std::function<void(ScrolledPage&)> after_each_grab;  // e.g. stop the capture
  std::optional<std::size_t> fail_grab_at;             // the grab of that number (from 0) fails
  std::optional<std::string> preparation_failure;
  std::function<platform::Image(platform::Image)> change_frame;  // what a grab shows instead
  std::optional<platform::Point> pointer;

  // Observation.
  std::vector<ScrollProgress> reports;
  std::vector<std::int32_t> scrolls;
  std::vector<platform::Point> warps;
  std::vector<std::chrono::milliseconds> sleeps;
  std::size_t grabs = 0;
  std::uint32_t offset = 0;

  std::vector<std::string> statuses() const {
    std::vector<std::string> texts;
    for (const auto& report : reports) texts.push_back(report.status);
    return texts;
  }

  common::Result<void> prepare_stills() override {
    if (preparation_failure) return common::AppError::message(*preparation_failure);
    return {};
  }
  common::Result<platform::Image> grab_still() override {
    const std::size_t number = grabs++;
    if (fail_grab_at && number == *fail_grab_at) return common::AppError::message("The screenshot failed: gone");
    if (number < offsets.size()) offset = std::min(offsets[number], last_offset());
    platform::Image frame = platform::fake::scrolled_page_view(layout_, offset);
    if (after_each_grab) after_each_grab(*this);
    return change_frame ? change_frame(std::move(frame)) : frame;
  }
  std::optional<platform::Point> pointer_position() override { return pointer; }
  void warp_pointer(platform::Point to) override {
    warps.push_back(to);
    pointer = to;
  }
  bool post_scroll(platform::Point, std::int32_t delta) override {
    scrolls.push_back(delta);
    offset = std::min(offset + static_cast<std::uint32_t>(-delta), last_offset());
    return true;
  }
  void sleep_for(std::chrono::milliseconds duration) override { sleeps.push_back(duration); }
  void report(const ScrollProgress& progress) override { reports.push_back(progress); }

 private:
  platform::fake::ScrolledPageLayout layout_;
};

class StitchTest : public ::testing::Test {
 protected:
  std::optional<StitchState> run(ScrolledPage& page, platform::Rect area = {0, 0, 64, 200}) {
    return stitch_scroll_capture({area, stop, automatic}, page);
  }
  // Stops the capture during the grab after the first `count` frames: that frame is taken in but
  // not reported.
  std::function<void(ScrolledPage&)> stop_after(std::size_t count) {
    return [this, count](ScrolledPage& page) {
      if (page.grabs > count) stop = true;
    };
  }

  std::atomic<bool> stop = false;
  std::atomic<bool> automatic = false;
};

TEST_F(StitchTest, AScrolledPageStitchesToItsHeaderRowsAndFooterOnce) {
  ScrolledPage page(64, 600, 300, 50, 30);  // 220 rows of the page show at a time
  for (std::uint32_t o = 0; o <= page.last_offset() + 120; o += 120) page.offsets.push_back(o);
  page.offsets.push_back(page.last_offset());  // the bottom again: nothing moves
  page.after_each_grab = stop_after(page.offsets.size());
  const auto state = run(page);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->canvas, page.whole_page());
  EXPECT_EQ(state->canvas_rows(), 50u + 600 + 30);
  const auto statuses = page.statuses();
  EXPECT_EQ(statuses.front(), "starting");
  EXPECT_EQ(page.reports[0].height, 300u);
  EXPECT_EQ(page.reports[1].status, "scrolling");
  EXPECT_EQ(page.reports[1].height, 420u);        // grown by the shift of 120
  EXPECT_EQ(page.reports.back().status, "idle");  // the bottom reached: the last frame did not move
  EXPECT_EQ(page.sleeps.front(), 120ms);
  EXPECT_TRUE(page.scrolls.empty());
}

TEST_F(StitchTest, AutomaticScrollingEndsOnTheFourthUnchangedFrame) {
  ScrolledPage page(64, 1000, 300, 20, 20);
  page.pointer = platform::Point{500, 500};  // outside the area: warped to its centre first
  // The first frame is taken by hand; then the application scrolls until the page ends.
  page.after_each_grab = [&](ScrolledPage& p) {
    if (p.grabs == 1) automatic = true;
    if ((p.grabs > 1 && !automatic.load()) || p.grabs > 200) stop = true;
  };
  const auto state = run(page, {10, 20, 64, 200});
  ASSERT_TRUE(state);
  EXPECT_EQ(state->canvas, page.whole_page());
  ASSERT_FALSE(page.scrolls.empty());
  EXPECT_EQ(page.scrolls[0], -90);  // 0.45 × 200 points
  EXPECT_EQ(page.warps.at(0), (platform::Point{42, 120}));
  EXPECT_EQ(page.sleeps.at(1), 260ms);  // after the first, manual, pass
  const auto end = std::ranges::find_if(page.reports, [](const ScrollProgress& r) { return r.status == "end"; });
  ASSERT_NE(end, page.reports.end());
  EXPECT_FALSE(end->is_auto);
  EXPECT_FALSE(automatic.load());
  // Three unchanged automatic frames say "scrolling" (sent once, as it does not change); the fourth "end".
  EXPECT_EQ((end - 1)->status, "scrolling");
}

TEST_F(StitchTest, IdenticalManualFramesSayIdleOnce) {
  ScrolledPage page(64, 400, 200, 0, 0);
  page.after_each_grab = stop_after(6);
  run(page);
  EXPECT_EQ(page.statuses(), (std::vector<std::string>{"starting", "idle"}));
}

TEST_F(StitchTest, AJumpWithoutOverlapIsLostUntilTheUserScrollsBack) {
  ScrolledPage page(64, 2000, 300, 0, 0);
  page.offsets = {0, 900, 950, 100};  // too far twice, then back within reach
  page.after_each_grab = stop_after(page.offsets.size());
  const auto state = run(page);
  ASSERT_TRUE(state);
  EXPECT_EQ(page.statuses(), (std::vector<std::string>{"starting", "lost", "scrolling"}));
  EXPECT_EQ(state->canvas_rows(), 400u);
}

TEST_F(StitchTest, AFrameOfAnotherSizeIsLostAndDropped) {
  ScrolledPage page(64, 600, 300, 0, 0);
  page.offsets = {0, 100, 100};
  page.change_frame = [&](platform::Image frame) {
    if (page.grabs == 2) frame.rgba.resize(frame.rgba.size() - frame.stride());  // one row short
    return frame;
  };
  page.after_each_grab = stop_after(3);
  const auto state = run(page);
  ASSERT_TRUE(state);
  EXPECT_EQ(page.statuses(), (std::vector<std::string>{"starting", "lost", "scrolling"}));
}

TEST_F(StitchTest, ContentOfFewDistinctRowsIsNotStitched) {
  // Blank rows but for three lines: too few votes for any shift.
  ScrolledPage page(64, 600, 300, 0, 0);
  page.offsets = {0, 30};
  page.change_frame = [](platform::Image frame) {
    for (std::uint32_t r = 0; r < frame.height; ++r) {
      if (r == 100 || r == 150 || r == 200) continue;
      for (std::size_t i = 0; i < frame.stride(); ++i) frame.rgba[r * frame.stride() + i] = 255;
    }
    return frame;
  };
  page.after_each_grab = stop_after(2);
  const auto state = run(page);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->canvas_rows(), 300u);
  EXPECT_NE(page.statuses().back(), "scrolling");
}

TEST_F(StitchTest, AFullCanvasStopsAutomaticScrollingAndSaysSoOnce) {
  // 8 pixels wide: 30,000 rows at most. 37 frames of 850 new rows fill 29,900 rows after the
  // first; the next shift would pass the limit.
  ScrolledPage page(8, 40'000, 900, 0, 0);
  automatic = true;
  page.pointer = platform::Point{1, 1};
  page.after_each_grab = [&](ScrolledPage& p) {
    if (!automatic.load()) p.offset += 300;  // the user scrolls on by hand: changed frames
    if (p.grabs >= 45) stop = true;
  };
  const auto state = run(page, {0, 0, 8, 1889});  // a step of 850
  ASSERT_TRUE(state);
  EXPECT_EQ(std::ranges::count(page.statuses(), "full"), 1);
  EXPECT_TRUE(state->is_full);
  EXPECT_LE(state->canvas_rows(), 30'000u);
  EXPECT_GT(state->canvas_rows(), 30'000u - 850);
  EXPECT_FALSE(automatic.load());
  const auto full = std::ranges::find_if(page.reports, [](const ScrollProgress& r) { return r.status == "full"; });
  EXPECT_FALSE(full->is_auto);
}

TEST_F(StitchTest, AGrabErrorEndsTheLoopAndKeepsWhatWasStitched) {
  ScrolledPage page(64, 2000, 300, 0, 0);
  for (std::uint32_t o = 0; o < 1100; o += 100) page.offsets.push_back(o);
  page.fail_grab_at = page.offsets.size();
  const auto state = run(page);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->canvas_rows(), 300u + 1000);
  const ScrollProgress& last = page.reports.back();
  EXPECT_EQ(last, (ScrollProgress{0, 0, "error", false, "The screenshot failed: gone"}));
}

TEST_F(StitchTest, APreparationThatFailsReportsTheErrorAndCapturesNothing) {
  ScrolledPage page(64, 600, 300, 0, 0);
  page.preparation_failure = "That window is no longer open. Choose it again.";
  EXPECT_FALSE(run(page));
  EXPECT_EQ(page.reports,
            (std::vector<ScrollProgress>{{0, 0, "error", false, "That window is no longer open. Choose it again."}}));
  EXPECT_EQ(page.grabs, 0u);
}

TEST_F(StitchTest, AnEmptyFrameIsAFailedGrab) {
  ScrolledPage page(64, 600, 300, 0, 0);
  page.change_frame = [](platform::Image) { return platform::Image{}; };
  EXPECT_FALSE(run(page));
  EXPECT_EQ(page.statuses(), (std::vector<std::string>{"error"}));
}

TEST_F(StitchTest, AStoppedCaptureNeverScrollsOrReportsAgain) {
  ScrolledPage page(64, 2000, 300, 0, 0);
  automatic = true;
  page.pointer = platform::Point{1, 1};
  page.after_each_grab = stop_after(3);  // stopped while the fourth frame is being taken
  ASSERT_TRUE(run(page));
  EXPECT_EQ(page.grabs, 4u);
  EXPECT_EQ(page.scrolls.size(), 4u);
  EXPECT_EQ(page.reports.size(), 3u);  // the first three frames' reports, none for the fourth
}

TEST(StitchState, LimitsAndFingerprintWidthsFollowTheFrame) {
  struct Case {
    std::uint32_t width, height, hashed, max_rows;
  };
  for (const Case& c : std::vector<Case>{{1280, 720, 1240, 30'000},
                                         {3840, 2160, 3800, 24'576},
                                         {200, 100, 175, 30'000},
                                         {1, 50, 1, 30'000},
                                         {100'000, 40'000, 99'960, 40'000}}) {
    EXPECT_EQ(hashed_width(c.width), c.hashed) << c.width;
    EXPECT_EQ(max_canvas_rows(c.width, c.height), c.max_rows) << c.width;
  }
  for (const auto& [height, step] :
       std::vector<std::pair<double, std::int32_t>>{{600, -270}, {88, -40}, {1, -40}, {101, -45}}) {
    EXPECT_EQ(scroll_step(height), step) << height;
  }
}

TEST(StitchState, FingerprintsSkipAlphaAndThePixelsRightOfTheHashedWidth) {
  const StitchState state = new_stitch_state(200, 2);
  std::vector<std::uint8_t> pixels(200 * 4 * 2, 9);
  const auto before = row_fingerprints(state, pixels);
  pixels[3] = 0;             // an alpha byte
  pixels[175 * 4] = 1;       // the first pixel past the hashed width
  pixels[200 * 4 + 10] = 1;  // a hashed byte of the second row
  const auto after = row_fingerprints(state, pixels);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_NE(after[1], before[1]);
  pixels.push_back(1);  // a trailing partial row
  EXPECT_EQ(row_fingerprints(state, pixels).size(), 2u);
}

}  // namespace
}  // namespace vantorix::screenshots
