// A paused Wayland recording against a real compositor and portal: whatever the screen shows while
// paused stays out of the file.
#include "platform/linux/portal_screen_capture.h"

#include "support/decoded_video.h"
#include "support/frame_pattern.h"
#include "support/temporary_folder.h"
#include "support/wayland_desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace vantorix::platform::linux {
namespace {

using namespace std::chrono_literals;
using test_support::WaylandDesktop;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPatternFramesPerSecond = 30;

// The pattern's frame number in each picture of the file that shows one.
std::vector<std::uint32_t> recorded_frames(const std::filesystem::path& file) {
  std::vector<std::uint32_t> frames;
  const auto failure = test_support::visit_video_pictures(file, [&](const test_support::DecodedPicture& decoded) {
    const test_support::PatternPicture picture{.bytes = decoded.rgba.data(),
                                               .width = decoded.width,
                                               .height = decoded.height,
                                               .stride = static_cast<std::size_t>(decoded.width) * 4};
    if (const auto frame = test_support::read_pattern_frame(picture)) frames.push_back(*frame);
  });
  EXPECT_EQ(failure, "");
  return frames;
}

// The longest stretch of pictures showing one frame, and where it starts.
struct HeldStretch {
  std::size_t start = 0;
  std::size_t length = 0;
};

HeldStretch longest_held(const std::vector<std::uint32_t>& frames) {
  HeldStretch longest;
  for (std::size_t start = 0; start < frames.size();) {
    std::size_t end = start + 1;
    while (end < frames.size() && frames[end] == frames[start]) ++end;
    if (end - start > longest.length) longest = {start, end - start};
    start = end;
  }
  return longest;
}

TEST(PortalPause, RecordsNothingOfTheScreenWhilePausedAndTheLiveScreenAfter) {
  if (auto missing = WaylandDesktop::missing_program()) GTEST_SKIP() << *missing;
  WaylandDesktop desktop;
  ASSERT_EQ(desktop.start({.width = kWidth, .height = kHeight}), "");
  ASSERT_EQ(desktop.show_pattern(kPatternFramesPerSecond), "");
  test_support::TemporaryFolder folder;
  PortalScreenCapture capture(folder.path() / "token", std::make_shared<PortalPointer>());
  const DisplayLayout layout = capture.display_layout();
  ASSERT_TRUE(layout.main_display_id.has_value());
  const std::uint32_t display_id = *layout.main_display_id;
  auto recorded = capture.display_filter({.display_id = display_id});
  auto paused = capture.display_filter({.display_id = display_id, .leaves_out_every_application = true});
  ASSERT_TRUE(recorded.has_value() && paused.has_value());

  auto stream = capture.create_stream(
      *recorded, {.width = kWidth, .height = kHeight, .max_frames_per_second = 30, .shows_cursor = false});
  ASSERT_TRUE(stream.has_value()) << stream.error().description;
  const auto file = folder.path() / "paused.mp4";
  ASSERT_TRUE((*stream)->add_recording_output(file).has_value());
  ASSERT_TRUE((*stream)->start_capture().has_value());
  // The recording's own stretches, not waits for an event.
  std::this_thread::sleep_for(1s);
  auto paused_at = (*stream)->update_filter(*paused, std::chrono::steady_clock::now() + 5s);
  ASSERT_TRUE(paused_at.has_value()) << paused_at.error().display();
  std::this_thread::sleep_for(2s);
  auto resumed_at = (*stream)->update_filter(*recorded, std::chrono::steady_clock::now() + 5s);
  ASSERT_TRUE(resumed_at.has_value()) << resumed_at.error().display();
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE((*stream)->stop_capture().has_value());
  while ((*stream)->next_recording_event(std::chrono::steady_clock::now() + 10s)) {
  }

  const auto frames = recorded_frames(file);
  ASSERT_GE(frames.size(), 100u);
  EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
  // The pause held one picture for its two seconds (60 frames); a few pictures either side of the
  // instants asked for may fall into it.
  const HeldStretch held = longest_held(frames);
  EXPECT_GE(held.length, 55u);
  EXPECT_LE(held.length, 66u);
  // Before it the pattern moved; after it the file goes on from the screen as it is then, not from
  // pictures the compositor sent during the pause.
  EXPECT_GE(held.start, 25u);
  const std::size_t after = held.start + held.length;
  ASSERT_LT(after + 20, frames.size());
  EXPECT_GE(frames[after] - frames[held.start], 55u);
  EXPECT_GE(frames.back() - frames[after], 20u);
}

}  // namespace
}  // namespace vantorix::platform::linux
