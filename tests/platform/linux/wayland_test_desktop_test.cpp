// The Wayland desktop that the portal capture tests record: what the compositor's own tools
// (grim for stills, wf-recorder for video) read from it is the pattern as drawn, and nothing of
// it outlives its end. A failure here is the test desktop's, not the capture code's.
#include "platform/image_codecs.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/frame_pattern.h"
#include "support/recorded_pattern.h"
#include "support/temporary_folder.h"
#include "support/wayland_desktop.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

namespace vantorix::test_support {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// What H.264 leaves of the pattern at the peer's quality; a frame compared with the wrong number
// scores well below it (the box and the band cells differ).
constexpr double kLeastVideoPsnr = 30;

class WaylandTestDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto missing = WaylandDesktop::missing_program()) GTEST_SKIP() << *missing;
    ASSERT_EQ(desktop_.start({.width = kWidth, .height = kHeight}), "");
    ASSERT_EQ(desktop_.show_pattern(30), "");
  }

  WaylandDesktop desktop_;
  TemporaryFolder folder_;
};

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(WaylandTestDesktop, GrimSeesThePatternPixelForPixel) {
  auto grim = find_program("grim");
  if (!grim) GTEST_SKIP() << "grim is not installed";
  const auto still = folder_.path() / "still.png";
  ASSERT_EQ(std::system((*grim + " " + still.string()).c_str()), 0);
  auto image = platform::decode_image(file_bytes(still));
  ASSERT_TRUE(image.has_value()) << image.error().display();
  ASSERT_EQ(image->width, static_cast<std::uint32_t>(kWidth));
  ASSERT_EQ(image->height, static_cast<std::uint32_t>(kHeight));
  const PatternPicture picture{
      .bytes = image->rgba.data(), .width = kWidth, .height = kHeight, .stride = image->stride()};
  const auto frame = read_pattern_frame(picture);
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(pattern_psnr(picture, *frame, kWidth, kHeight), std::numeric_limits<double>::infinity());
  EXPECT_LT(pattern_psnr(picture, *frame + 1, kWidth, kHeight), kLeastVideoPsnr);
}

TEST_F(WaylandTestDesktop, WfRecorderSeesThePatternMoveInOrder) {
  auto recorder = find_program("wf-recorder");
  if (!recorder) GTEST_SKIP() << "wf-recorder is not installed";
  const auto video = folder_.path() / "peer.mp4";
  ChildProcess process;
  ASSERT_TRUE(process.start({*recorder, "-f", video.string()}));
  std::this_thread::sleep_for(2s);  // the length of the recording, not a wait for something to happen
  process.signal(SIGINT);
  auto exit = process.wait_for_exit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->exit_code, 0);

  const RecordedPattern recorded = read_recorded_pattern(video, kWidth, kHeight);
  ASSERT_EQ(recorded.failure, "");
  EXPECT_EQ(recorded.unreadable, 0);
  // Two seconds of a 30 fps window; the peer keeps fewer when the machine is busy, but a desktop
  // whose stream froze gives one or two.
  ASSERT_GE(recorded.frames.size(), 10u);
  EXPECT_TRUE(std::is_sorted(recorded.frames.begin(), recorded.frames.end()));
  EXPECT_GT(recorded.frames.back(), recorded.frames.front());
  EXPECT_GE(recorded.worst_psnr, kLeastVideoPsnr);
}

void expect_gone(const std::vector<pid_t>& processes) {
  for (pid_t pid : processes) {
    const bool is_gone = kill(pid, 0) != 0 && errno == ESRCH;
    const std::string state = read_file_text("/proc/" + std::to_string(pid) + "/stat");
    EXPECT_TRUE(is_gone || state.find(") Z") != std::string::npos) << "process " << pid << " still runs: " << state;
  }
}

TEST_F(WaylandTestDesktop, StoppingLeavesNoProcessOfItRunning) {
  const std::vector<pid_t> running = desktop_.processes_left();
  // The bus, sway, PipeWire, WirePlumber, the relay, the portal and its backend, the window.
  ASSERT_GE(running.size(), 8u);
  desktop_.stop();
  expect_gone(running);
}

TEST(WaylandTestDesktopWithCursorMetadata, StoppingLeavesNoProcessOfItRunning) {
  if (auto missing = WaylandDesktop::missing_program()) GTEST_SKIP() << *missing;
  WaylandDesktop desktop;
  ASSERT_EQ(desktop.start({.width = kWidth, .height = kHeight, .sends_cursor_metadata = true}), "");
  const std::vector<pid_t> running = desktop.processes_left();
  // The bus, sway, PipeWire, WirePlumber, the pattern's PipeWire source, the stand-in portal.
  ASSERT_GE(running.size(), 6u);
  desktop.stop();
  expect_gone(running);
}

}  // namespace
}  // namespace vantorix::test_support
