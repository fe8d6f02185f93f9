// The portal capture against a real compositor and a real portal: a headless sway showing a
// window whose numbered pattern moves, PipeWire, and the desktop portal with its wlroots backend,
// whose output chooser counts how often a person would have been asked.
#include "platform/linux/portal_screen_capture.h"

#include "support/file_text.h"
#include "support/frame_pattern.h"
#include "support/recorded_pattern.h"
#include "support/temporary_folder.h"
#include "support/wayland_desktop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace vantorix::platform::linux {
namespace {

using namespace std::chrono_literals;
using test_support::PatternPicture;
using test_support::WaylandDesktop;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPatternFramesPerSecond = 30;
// The encoder's 4:2:0 pictures of the pattern score about 45 dB at this size; the picture
// compared with a neighbouring frame number scores below 30 (the box has moved, band cells differ).
constexpr double kLeastVideoPsnr = 38;
constexpr auto kEventDeadline = 10s;
constexpr auto kThreadsSettle = 2s;

test_support::RecordedPattern read_recording(const std::filesystem::path& file) {
  return test_support::read_recorded_pattern(file, kWidth, kHeight);
}

// The threads of this process, but GLib's own two ("gmain", "gdbus"), which its first D-Bus
// connection starts for the rest of the process's life.
int thread_count() {
  int count = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::string name = test_support::read_file_text(task.path() / "comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    if (name != "gmain" && name != "gdbus") ++count;
  }
  return count;
}

class PortalScreenCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override { start_desktop({.width = kWidth, .height = kHeight}); }

  void start_desktop(const test_support::WaylandDesktopOptions& options) {
    if (auto missing = WaylandDesktop::missing_program()) GTEST_SKIP() << *missing;
    desktop_.stop();
    ASSERT_EQ(desktop_.start(options), "");
    ASSERT_EQ(desktop_.show_pattern(kPatternFramesPerSecond), "");
    threads_before_ = thread_count();
    capture_.emplace(token_file(), std::make_shared<PortalPointer>());
  }

  void TearDown() override {
    capture_.reset();
    // Every stream, still source and session joined its threads and let go of the portal. A thread
    // just joined may still show in /proc for a moment (the kernel wakes the joiner before the
    // thread is gone), so the count is given a short while to settle; one left running never does.
    if (threads_before_ > 0) {
      const auto deadline = std::chrono::steady_clock::now() + kThreadsSettle;
      while (thread_count() != threads_before_ && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
      }
      EXPECT_EQ(thread_count(), threads_before_);
    }
  }

  std::filesystem::path token_file() const { return folder_.path() / "data" / "screen-sharing-token"; }

  ContentFilter display() {
    const DisplayLayout layout = capture_->display_layout();
    EXPECT_EQ(layout.displays.size(), 1u);
    EXPECT_TRUE(layout.main_display_id.has_value());
    auto filter = capture_->display_filter({.display_id = layout.main_display_id.value_or(0)});
    if (!filter) {
      ADD_FAILURE() << filter.error().display();
      return {};
    }
    return *filter;
  }

  static StreamSettings whole_screen() {
    return {.width = kWidth, .height = kHeight, .max_frames_per_second = 30, .shows_cursor = true};
  }

  // Records `length` into `file`; the events the recording output reported, in order.
  std::vector<RecordingEvent> record(const std::filesystem::path& file, std::chrono::milliseconds length,
                                     const std::function<void()>& midway = {}) {
    auto stream = capture_->create_stream(display(), whole_screen());
    EXPECT_TRUE(stream.has_value()) << (stream ? "" : stream.error().description);
    if (!stream) return {};
    EXPECT_TRUE((*stream)->add_recording_output(file).has_value());
    EXPECT_TRUE((*stream)->start_capture().has_value());
    std::this_thread::sleep_for(length / 2);  // the recording's length, not a wait for an event
    if (midway) midway();
    std::this_thread::sleep_for(length / 2);
    EXPECT_TRUE((*stream)->stop_capture().has_value());
    std::vector<RecordingEvent> events;
    while (auto event = (*stream)->next_recording_event(std::chrono::steady_clock::now() + kEventDeadline)) {
      events.push_back(*event);
      if (!std::holds_alternative<RecordingStarted>(*event)) break;
    }
    return events;
  }

  WaylandDesktop desktop_;
  test_support::TemporaryFolder folder_;
  std::optional<PortalScreenCapture> capture_;
  int threads_before_ = 0;
};

TEST_F(PortalScreenCaptureTest, RecordsTheMovingWindowInOrderAsDrawn) {
  const auto file = folder_.path() / "recording.mp4";
  const auto events = record(file, 5s);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<RecordingStarted>(events[0]));
  EXPECT_TRUE(std::holds_alternative<RecordingFinished>(events[1]));

  const test_support::RecordedPattern recorded = read_recording(file);
  ASSERT_EQ(recorded.failure, "");
  EXPECT_EQ(recorded.unreadable, 0);
  // Five seconds at 30 frames a second, some lost to starting and stopping (more in a sanitizer
  // build on a busy machine, where the stream starts late).
  EXPECT_GE(recorded.frames.size(), 125u);
  EXPECT_LE(recorded.frames.size(), 155u);
  EXPECT_TRUE(std::is_sorted(recorded.frames.begin(), recorded.frames.end()));
  // The window drew about 150 frames meanwhile; a stream that froze or repeated old pictures
  // shows far fewer of them.
  ASSERT_FALSE(recorded.frames.empty());
  EXPECT_GE(recorded.frames.back() - recorded.frames.front(), 115u);
  EXPECT_GE(recorded.worst_psnr, kLeastVideoPsnr);
}

struct StillCase {
  const char* name;
  std::optional<Rect> area;  // points of the display; none for the whole of it
};

// Test names in ctest's list show the case, not its bytes.
void PrintTo(const StillCase& still_case, std::ostream* out) { *out << still_case.name; }

class PortalStills : public PortalScreenCaptureTest, public ::testing::WithParamInterface<StillCase> {};

TEST_P(PortalStills, ShowThePixelsAsDrawn) {
  const StillCase& still_case = GetParam();
  const Rect area = still_case.area.value_or(Rect{0, 0, kWidth, kHeight});
  const auto width = static_cast<std::uint32_t>(area.width);
  const auto height = static_cast<std::uint32_t>(area.height);
  auto image = capture_->capture_image(display(), {.width = width, .height = height, .source_rect = still_case.area});
  ASSERT_TRUE(image.has_value()) << image.error().display();
  ASSERT_EQ(image->width, width);
  ASSERT_EQ(image->height, height);
  const PatternPicture picture{.bytes = image->rgba.data(),
                               .width = static_cast<int>(width),
                               .height = static_cast<int>(height),
                               .stride = image->stride(),
                               .origin = {static_cast<int>(area.x), static_cast<int>(area.y)}};
  const auto frame = test_support::read_pattern_frame(picture);
  ASSERT_TRUE(frame.has_value()) << "the still shows no frame of the pattern where it should";
  // Shared memory from the compositor, converted but never encoded: every pixel as drawn.
  EXPECT_EQ(test_support::pattern_psnr(picture, *frame, kWidth, kHeight), std::numeric_limits<double>::infinity());
}

// The area lies off the display's corner, so that a crop taken from the wrong place, or rows of
// the wrong length, cannot match; it holds a whole band of the frame number (at 640, 360).
INSTANTIATE_TEST_SUITE_P(DisplayAndArea, PortalStills,
                         ::testing::Values(StillCase{"WholeDisplay", std::nullopt},
                                           StillCase{"Area", Rect{600, 300, 640, 400}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The frame number a still shows, when every pixel of it is as drawn.
std::optional<std::uint32_t> exact_frame(const PatternPicture& picture) {
  const auto frame = test_support::read_pattern_frame(picture);
  if (!frame ||
      test_support::pattern_psnr(picture, *frame, kWidth, kHeight) != std::numeric_limits<double>::infinity()) {
    return std::nullopt;
  }
  return frame;
}

// What the scrolling, text and step captures take many pictures with: each picture is a fresh
// one of the moving window, as drawn.
TEST_F(PortalScreenCaptureTest, StillSourcesAndFrameStreamsFollowTheMovingWindow) {
  auto source = capture_->prepare_still_source(display(), {.width = kWidth, .height = kHeight});
  ASSERT_TRUE(source.has_value()) << source.error().display();
  std::vector<std::uint32_t> still_frames;
  for (int still = 0; still < 2; ++still) {
    if (still > 0) std::this_thread::sleep_for(200ms);  // six frames of the window's pattern
    auto image = (*source)->capture_still();
    ASSERT_TRUE(image.has_value()) << image.error().display();
    const auto frame =
        exact_frame({.bytes = image->rgba.data(), .width = kWidth, .height = kHeight, .stride = image->stride()});
    ASSERT_TRUE(frame.has_value()) << "still " << still << " is not the pattern as drawn";
    still_frames.push_back(*frame);
  }
  EXPECT_GT(still_frames[1], still_frames[0]) << "the second still repeated the first";
  source->reset();

  auto frames = capture_->create_frame_stream(display(), 10);
  ASSERT_TRUE(frames.has_value()) << frames.error().display();
  const auto frame_of = [](const DisplayFrameSample& sample) {
    const ScreenPicture& picture = *sample.picture;
    return exact_frame({.bytes = picture.bgrx.data(),
                        .width = static_cast<int>(picture.width),
                        .height = static_cast<int>(picture.height),
                        .stride = std::size_t{picture.width} * 4,
                        .red = 2,
                        .green = 1,
                        .blue = 0});
  };
  std::optional<DisplayFrameSample> first;
  const auto deadline = std::chrono::steady_clock::now() + kEventDeadline;
  while (!(first = (*frames)->latest()) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);  // until the stream's first picture
  }
  ASSERT_TRUE(first.has_value()) << "the frame stream gave no picture";
  const auto first_frame = frame_of(*first);
  ASSERT_TRUE(first_frame.has_value());
  std::this_thread::sleep_for(300ms);  // three pictures of the stream later
  const auto later = (*frames)->latest_before(std::chrono::steady_clock::now());
  ASSERT_TRUE(later.has_value());
  const auto later_frame = frame_of(*later);
  ASSERT_TRUE(later_frame.has_value());
  EXPECT_GT(*later_frame, *first_frame);
  EXPECT_TRUE((*frames)->stop().has_value());
}

TEST_F(PortalScreenCaptureTest, AsksOnceAndKeepsThePermissionForTheNextRecording) {
  EXPECT_EQ(record(folder_.path() / "first.mp4", 1s).size(), 2u);
  EXPECT_EQ(desktop_.chooser_runs(), 1);
  struct stat status {};
  ASSERT_EQ(stat(token_file().c_str(), &status), 0) << "no restore token was kept";
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_TRUE(capture_->has_capture_access());

  EXPECT_EQ(record(folder_.path() / "second.mp4", 1s).size(), 2u);
  EXPECT_EQ(desktop_.chooser_runs(), 1) << "the second recording asked again";
  EXPECT_FALSE(read_recording(folder_.path() / "second.mp4").frames.empty());
}

// A kept token the portal will not honour: the person is asked again, and the recording goes on.
TEST_F(PortalScreenCaptureTest, AsksAgainWhenTheKeptTokenIsNoLongerValid) {
  const char* const tokens[] = {
      "0d5c2f7e-1b1a-4c55-9a0e-3d2b5e8f9a10",  // well-formed, but the portal never handed it out
      "not a token the portal could read",     // refused outright by the portal
  };
  int expected_runs = 0;
  for (const char* token : tokens) {
    SCOPED_TRACE(token);
    std::filesystem::create_directories(token_file().parent_path());
    test_support::write_file_text(token_file(), token);
    auto image = capture_->capture_image(display(), {.width = kWidth, .height = kHeight});
    ASSERT_TRUE(image.has_value()) << image.error().display();
    EXPECT_EQ(desktop_.chooser_runs(), ++expected_runs);
    EXPECT_NE(test_support::read_file_text(token_file()), token);
  }
}

TEST_F(PortalScreenCaptureTest, AStreamThatEndsMidwayLeavesAPlayableFile) {
  const auto file = folder_.path() / "unplugged.mp4";
  const auto events = record(file, 3s, [&] { desktop_.sway_command("output HEADLESS-1 disable"); });
  ASSERT_FALSE(events.empty());
  EXPECT_TRUE(std::holds_alternative<RecordingStarted>(events[0]));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_FALSE(std::holds_alternative<RecordingStarted>(events[1]));

  const test_support::RecordedPattern recorded = read_recording(file);
  ASSERT_EQ(recorded.failure, "") << "the file of the recording so far does not play";
  // What came before the display went: about a second and a half of pictures, in order.
  EXPECT_GE(recorded.frames.size(), 30u);
  EXPECT_TRUE(std::is_sorted(recorded.frames.begin(), recorded.frames.end()));
}

struct RefusalCase {
  const char* name;
  void (*arrange)(WaylandDesktop& desktop);
  const char* words;  // what the description must say
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) { *out << refusal.name; }

class PortalRefusals : public PortalScreenCaptureTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PortalRefusals, FailWithTheReasonAndLeaveNothingRunning) {
  const RefusalCase& refusal = GetParam();
  const ContentFilter filter = display();
  refusal.arrange(desktop_);
  auto stream = capture_->create_stream(filter, whole_screen());
  ASSERT_FALSE(stream.has_value());
  EXPECT_EQ(stream.error().failure, StreamFailure::Stream);
  EXPECT_NE(stream.error().description.find(refusal.words), std::string::npos) << stream.error().description;
  auto image = capture_->capture_image(filter, {.width = kWidth, .height = kHeight});
  EXPECT_FALSE(image.has_value());
  EXPECT_FALSE(capture_->has_capture_access());
}

INSTANTIATE_TEST_SUITE_P(
    Portal, PortalRefusals,
    ::testing::Values(
        RefusalCase{"PersonDeclines", [](WaylandDesktop& desktop) { desktop.decline_choices(); }, "declined"},
        RefusalCase{"NoSessionBus",
                    [](WaylandDesktop&) { setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1); },
                    "bus"}),
    [](const auto& info) { return std::string(info.param.name); });

// The portal's wlroots backend reaching a software-rendered compositor without the relay answers
// every Start with an error of its own.
TEST_F(PortalScreenCaptureTest, APortalThatAnswersAnErrorIsReported) {
  start_desktop({.width = kWidth, .height = kHeight, .relays_screencopy = false});
  auto stream = capture_->create_stream(display(), whole_screen());
  ASSERT_FALSE(stream.has_value());
  EXPECT_EQ(stream.error().failure, StreamFailure::Stream);
  EXPECT_NE(stream.error().description.find("portal"), std::string::npos) << stream.error().description;
  EXPECT_EQ(desktop_.chooser_runs(), 1);
}

}  // namespace
}  // namespace vantorix::platform::linux
