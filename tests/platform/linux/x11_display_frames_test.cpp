/*
 * Runs a display frame stream against a private 320x240 X server and checks what its pictures hold
 * as the screen changes. The tests draw windows, poll the stream until a chosen pixel takes the
 * expected colour, keep that sample, draw again, and compare the kept picture with the newer one.
 * Polling is needed because a drawing shows up in the stream some time after it was made. The
 * samples share ownership of nothing the tests may touch: a kept picture has to stay as it was
 * when later pictures arrive, and when the stream and the server are gone.
 */
#include "platform/linux/x11_screen_capture.h"
#include "support/child_process.h"
#include "support/x_test_windows.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

namespace vantorix::platform::linux {
namespace {

using namespace std::chrono_literals;
using Rgb = std::array<std::uint8_t, 3>;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

Rgb rgb_at(const ScreenPicture& picture, std::uint32_t x, std::uint32_t y) {
  // Each pixel is four bytes, blue first, and rows follow each other without padding. In a
  // 320-wide picture, (50, 50) starts at byte (50 * 320 + 50) * 4 = 64200. The coordinates are not
  // checked, so they must lie inside the picture.
  const std::uint8_t* pixel = picture.bgrx.data() + (std::size_t{y} * picture.width + x) * 4;
  return {pixel[2], pixel[1], pixel[0]};
}

// A display's frame stream on a private X server, with windows of another process drawn on it.
class X11DisplayFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::find_program("Xvfb")) GTEST_SKIP() << "needs Xvfb";
    ASSERT_EQ(display_.start(*test_support::find_program("Xvfb"), 320, 240), "");
    windows_.emplace(display_.display_name());
    ASSERT_TRUE(windows_->is_connected());
    capture_.emplace(X11StreamOptions{.display_name = display_.display_name()});
    // A layout without a main display falls back to id 0, so an empty optional is never
    // dereferenced here.
    auto filter = capture_->display_filter({.display_id = capture_->display_layout().main_display_id.value_or(0)});
    ASSERT_TRUE(filter) << filter.error().display();
    auto stream = capture_->create_frame_stream(*filter, 30);
    ASSERT_TRUE(stream) << stream.error().display();
    stream_ = std::move(*stream);
  }
  void TearDown() override {
    // TearDown also runs after a skipped or failed SetUp, when there is no stream yet.
    if (stream_) (void)stream_->stop();
  }

  // The first sample whose pixel at (x, y) is `colour`, within a few seconds.
  std::optional<DisplayFrameSample> wait_for(std::uint32_t x, std::uint32_t y, Rgb colour) {
    // 200 attempts with 20 ms pauses give at least 4 seconds. A missing sample or one without a
    // picture counts as a failed attempt, so rgb_at only sees a real picture.
    for (int attempt = 0; attempt < 200; ++attempt) {
      if (auto sample = stream_->latest(); sample && sample->picture && rgb_at(*sample->picture, x, y) == colour) {
        return sample;
      }
      std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
  }
  void show(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, std::uint32_t rgb) {
    windows_->show(x, y, width, height, rgb, "other", 1, "other");
    windows_->sync();
  }

  // Members are destroyed from the last to the first, so the stream and the capture go before the
  // server they are connected to.
  test_support::XvfbServer display_;
  std::optional<test_support::XTestWindows> windows_;
  std::optional<X11ScreenCapture> capture_;
  std::unique_ptr<DisplayFrameStream> stream_;
};

TEST_F(X11DisplayFramesTest, APictureHandedOutNeverChangesWhileNewerOnesFollowTheScreen) {
  auto empty = wait_for(50, 50, kBlack);
  ASSERT_TRUE(empty) << "the first picture shows the empty desktop";

  show(40, 40, 100, 100, 0xFFFFFF);  // a small change: only that part is grabbed
  auto small_change = wait_for(50, 50, kWhite);
  ASSERT_TRUE(small_change);
  EXPECT_EQ(rgb_at(*empty->picture, 50, 50), kBlack) << "the held picture was copied, not patched";
  // The white window covers 40 to 139 in both directions, so (200, 200) must still carry the
  // pixels of the earlier picture.
  EXPECT_EQ(rgb_at(*small_change->picture, 200, 200), kBlack);

  show(0, 0, 320, 240, 0xFF0000);  // everything changes: a whole grab
  auto whole_change = wait_for(200, 200, kRed);
  ASSERT_TRUE(whole_change);
  EXPECT_EQ(rgb_at(*small_change->picture, 50, 50), kWhite) << "the held picture was copied, not overwritten";
  EXPECT_EQ(rgb_at(*small_change->picture, 200, 200), kBlack);

  // Nobody holds a picture now: the next ones still show the screen.
  empty.reset();
  small_change.reset();
  whole_change.reset();
  show(0, 0, 320, 240, 0x0000FF);
  ASSERT_TRUE(wait_for(10, 230, kBlue));
  show(40, 40, 100, 100, 0xFFFFFF);
  auto patched = wait_for(50, 50, kWhite);
  ASSERT_TRUE(patched);
  // The last drawing touched only 40 to 139. A patch laid on an outdated picture would show red or
  // black here instead of the blue that came just before.
  EXPECT_EQ(rgb_at(*patched->picture, 200, 200), kBlue);
}

TEST_F(X11DisplayFramesTest, ThePictureBeforeAnInputOutlivesTheDrawingsThatAnsweredIt) {
  ASSERT_TRUE(wait_for(50, 50, kBlack));
  // The instant is taken only after a black picture has arrived, so at least one picture is older
  // than it.
  const auto clicked = std::chrono::steady_clock::now();
  // The clicked program answers, and the stream grabs its drawings, before the click is heard.
  show(40, 40, 100, 100, 0xFFFFFF);
  ASSERT_TRUE(wait_for(50, 50, kWhite));
  show(0, 0, 320, 240, 0xFF0000);
  ASSERT_TRUE(wait_for(200, 200, kRed));

  auto before = stream_->latest_before(clicked);
  ASSERT_TRUE(before);
  EXPECT_LT(before->at, clicked);
  EXPECT_EQ(rgb_at(*before->picture, 50, 50), kBlack) << "the screen as it was at the click";
  auto now = stream_->latest_before(std::chrono::steady_clock::now());
  ASSERT_TRUE(now);
  EXPECT_EQ(rgb_at(*now->picture, 200, 200), kRed) << "the newest, when it came before the instant";
  auto earliest = stream_->latest_before(std::chrono::steady_clock::time_point{});
  ASSERT_TRUE(earliest) << "an instant before every kept picture gives the oldest kept";
  EXPECT_EQ(rgb_at(*earliest->picture, 50, 50), kBlack);
}

TEST_F(X11DisplayFramesTest, APictureOutlivesItsStreamAndItsConnection) {
  show(0, 0, 320, 240, 0xFF0000);  // a whole grab, into memory shared with the server
  auto red = wait_for(300, 200, kRed);
  ASSERT_TRUE(red);
  // The picture is read only after the stream, then the server, have ended, so its pixels must not
  // depend on either of them.
  ASSERT_TRUE(stream_->stop());
  stream_.reset();
  display_.stop();
  EXPECT_EQ(rgb_at(*red->picture, 300, 200), kRed);
  const ScreenPicture copy = *red->picture;
  EXPECT_EQ(rgb_at(copy, 10, 10), kRed) << "a copy has the same pixels";
}

}  // namespace
}  // namespace vantorix::platform::linux
