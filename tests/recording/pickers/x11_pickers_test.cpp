#include "platform/linux/x11_pointer.h"
#include "platform/linux/x11_screen_capture.h"
#include "recording/pickers/picker_address.h"
#include "recording/pickers/snap_targets.h"
#include "recording/pickers/window_list.h"
#include "recording/stream_recording.h"
#include "support/media_facts.h"
#include "support/temporary_folder.h"
#include "support/x_test_windows.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

namespace vantorix::recording {
namespace {

using namespace std::chrono_literals;
using platform::Rect;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kOtherProcess = 1001;
constexpr std::uint32_t kThirdProcess = 1002;

// The window list, snap targets and a window recording over the real X11 capture, with windows of
// other processes made by the test on a private 1280 × 800 X server.
class X11Pickers : public ::testing::Test {
 protected:
  void SetUp() override {
    auto xvfb = test_support::find_program("Xvfb");
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed; the X11 picker tests need it";
    ASSERT_EQ(server_.start(*xvfb, 1280, 800), "");
    windows_ = std::make_unique<test_support::XTestWindows>(server_.display_name());
    ASSERT_TRUE(windows_->is_connected());
    services_.capture = std::make_shared<platform::linux::X11ScreenCapture>(
        platform::linux::X11StreamOptions{.display_name = server_.display_name()});
    services_.pointer = std::make_shared<platform::linux::X11Pointer>(server_.display_name());
  }

  // Red "Alpha" partly under green "Beta", our own window, and a small blue one on top; `dx`
  // shifts them all to the right.
  void show_windows(std::int16_t dx) {
    alpha_ = windows_->show(100 + dx, 100, 600, 400, kRed, "Report", kOtherProcess, "Alpha");
    beta_ = windows_->show(300 + dx, 200, 500, 300, kGreen, "Notes", kThirdProcess, "beta");
    windows_->show(50 + dx, 50, 400, 300, kBlue, "Our own", static_cast<std::uint32_t>(getpid()), "Vantorix");
    windows_->show(900 + dx, 600, 100, 60, kBlue, "Small", kThirdProcess, "beta");
  }

  // What every desktop layout must give for the windows of show_windows.
  void expect_pickers_work(std::int16_t dx) {
    const double x = dx;
    EXPECT_EQ(snap_targets(*services_.capture),
              (std::vector<Rect>{{900 + x, 600, 100, 60}, {300 + x, 200, 500, 300}, {100 + x, 100, 600, 400}}));

    auto listed = enumerate_windows_with_previews(*services_.capture, previews_);
    ASSERT_TRUE(listed) << listed.error().display();
    ASSERT_EQ(listed->size(), 2u) << "the small window and our own are not listed";
    const WindowEntry& alpha = (*listed)[0];
    const WindowEntry& beta = (*listed)[1];
    EXPECT_EQ(alpha.id, alpha_);
    EXPECT_EQ(alpha.app_name, "Alpha");
    EXPECT_EQ(alpha.title, "Report");
    EXPECT_EQ(beta.id, beta_);
    ASSERT_TRUE(alpha.thumbnail && beta.thumbnail);
    // 600 × 400 points at 640 / 600 pixels a point; the point (500, 300) of Alpha lies under Beta.
    const auto covered = test_support::png_pixel(*alpha.thumbnail, 533, 320);
    EXPECT_EQ(covered, (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(test_support::png_pixel(*alpha.thumbnail, 639, 425), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_FALSE(test_support::png_pixel(*alpha.thumbnail, 639, 426)) << "the preview is 640 × 426";
    EXPECT_EQ(test_support::png_pixel(*beta.thumbnail, 10, 10), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));

    // The listed id is the window that a window recording shows.
    StartOptions options{.source = settings::CaptureSource{settings::WindowTarget{alpha.id}}, .microphone = false};
    auto session = start_stream_recording(services_, "0f3c2a9e-1b7d-4c7a-9d1e-2f3a4b5c6d7e", folder_.path(), options);
    ASSERT_TRUE(session) << session.error().display();
    std::this_thread::sleep_for(1s);  // the length of the recording under test
    auto stopped = stop_stream_recording(services_, std::move(*session), folder_.path());
    ASSERT_TRUE(stopped) << stopped.error().display();
    EXPECT_EQ(stopped->width, 600u);
    EXPECT_EQ(stopped->height, 400u);
    const auto facts = test_support::read_media(folder_.path() / "screen.mp4", 500, 300);
    ASSERT_TRUE(facts.first_frame_yuv) << "the recording decodes";
    // Red, not Beta's green, where Beta covers Alpha: V well above its middle.
    EXPECT_GT((*facts.first_frame_yuv)[2], 200);
  }

  test_support::XvfbServer server_;
  std::unique_ptr<test_support::XTestWindows> windows_;
  test_support::TemporaryFolder cache_;
  test_support::TemporaryFolder folder_;
  WindowPreviewsDir previews_{cache_.path() / "window-previews"};
  CaptureServices services_;
  xcb_window_t alpha_ = 0;
  xcb_window_t beta_ = 0;
};

TEST_F(X11Pickers, ListsPreviewsSnapsAndRecordsOnOneDisplay) {
  show_windows(0);
  expect_pickers_work(0);
}

TEST_F(X11Pickers, DoTheSameOnTwoMonitorsOfOneScreen) {
  ASSERT_EQ(windows_->split_into_monitors(480), "");
  const platform::DisplayLayout layout = services_.capture->display_layout();
  ASSERT_EQ(layout.displays.size(), 2u);
  const std::vector<std::uint32_t> ids = {layout.displays[0].id, layout.displays[1].id};
  const auto displays = picker_displays(layout, ids);
  ASSERT_EQ(displays.size(), 2u);
  EXPECT_EQ(displays[0].bounds, (Rect{0, 0, 480, 800}));
  EXPECT_EQ(displays[1].bounds, (Rect{480, 0, 800, 800}));
  const auto addresses = picker_addresses(displays, std::nullopt, "screenshot");
  ASSERT_EQ(addresses.size(), 2u);
  EXPECT_NE(addresses[1].fragment.find(";" + std::to_string(ids[1]) + ",480,0,800,800,1&purpose=screenshot"),
            std::string::npos)
      << addresses[1].fragment;
  // The windows straddle the two monitors and lie on the second.
  show_windows(300);
  expect_pickers_work(300);
}

TEST_F(X11Pickers, AWindowThatVanishedIsLeftOutOrListedWithoutPreview) {
  show_windows(0);
  windows_->destroy(beta_);
  auto listed = enumerate_windows_with_previews(*services_.capture, previews_);
  ASSERT_TRUE(listed) << listed.error().display();
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ((*listed)[0].id, alpha_);
}

}  // namespace
}  // namespace vantorix::recording
