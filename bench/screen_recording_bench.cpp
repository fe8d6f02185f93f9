// Ten seconds of a 1920 × 1080 display at 30 frames per second, recorded through the Linux
// capture layer and, on the same display in the same run, by ffmpeg's x11grab with the same
// encoder settings (libx264 veryfast, CRF 23, 4:2:0, the same key-frame interval, thread count and
// options that hold no picture back). Two screens: a box with a striped face moving over a still
// desktop, as most recordings look, where our CPU time (user + system) must stay at most 0.8 times
// ffmpeg's with no frame lost, and the frames per second kept must be 30 ± 1, as ffmpeg's are;
// and stripes sliding over the whole screen, where every pixel changes on every frame and the
// encoder's work, the same in both, is most of either's cost.
#include "platform/linux/x11_screen_capture.h"
#include "platform/linux/x264_settings.h"
#include "platform/linux/xcb_handles.h"
#include "support/child_process.h"
#include "support/ffmpeg_x11grab.h"
#include "support/media_facts.h"
#include "support/moving_content.h"
#include "support/temporary_folder.h"
#include "support/xvfb_server.h"

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace platform = vantorix::platform;
namespace linux = vantorix::platform::linux;
namespace test_support = vantorix::test_support;
using test_support::Motion;
using test_support::MovingContent;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFramesPerSecond = 30;
constexpr auto kLength = 10s;
constexpr int kExpectedFrames = kFramesPerSecond * 10;
// Both encoders get this many threads, so neither gains from spreading its work differently.
constexpr int kEncoderThreads = 4;
// The product writes a key frame every two seconds; ffmpeg is told the same.
constexpr int kKeyFrameInterval = kFramesPerSecond * 2;

double own_cpu_seconds() { return test_support::own_cpu_time().count(); }

struct Recording {
  double cpu_seconds = 0;
  std::int64_t frames = 0;
  double duration_seconds = 0;
};

// Records through the capture service as the application does: a stream of the whole display
// with the pointer, written to an MP4 file, from stream creation until the file is finished.
std::optional<Recording> record_with_service(const std::string& display_name, const std::filesystem::path& file,
                                             std::string& failure) {
  linux::X11ScreenCapture capture(
      linux::X11StreamOptions{.display_name = display_name, .encoder_threads = kEncoderThreads});
  const double before = own_cpu_seconds();
  auto layout = capture.display_layout();
  auto filter = capture.display_filter({.display_id = layout.main_display_id.value_or(0)});
  if (!filter) {
    failure = filter.error().display();
    return std::nullopt;
  }
  auto stream =
      capture.create_stream(*filter, {.width = kWidth, .height = kHeight, .max_frames_per_second = kFramesPerSecond});
  if (!stream) {
    failure = stream.error().description;
    return std::nullopt;
  }
  if (auto added = (*stream)->add_recording_output(file); !added) {
    failure = added.error().description;
    return std::nullopt;
  }
  if (auto started = (*stream)->start_capture(); !started) {
    failure = started.error().display();
    return std::nullopt;
  }
  auto event = (*stream)->next_recording_event(platform::MonotonicClock::now() + 5s);
  if (!event || !std::holds_alternative<platform::RecordingStarted>(*event)) {
    failure = "the recording did not start";
    return std::nullopt;
  }
  // Stopped half a frame before the end, so the file holds exactly the frames of the length.
  const auto first_frame_at = std::get<platform::RecordingStarted>(*event).at;
  std::this_thread::sleep_until(first_frame_at + kLength - std::chrono::milliseconds(1000) / (2 * kFramesPerSecond));
  (void)(*stream)->stop_capture();
  event = (*stream)->next_recording_event(platform::MonotonicClock::now() + 30s);
  if (!event || !std::holds_alternative<platform::RecordingFinished>(*event)) {
    failure = "the recording did not finish";
    return std::nullopt;
  }
  (void)(*stream)->remove_recording_output();
  stream->reset();
  const double cpu = own_cpu_seconds() - before;
  const auto facts = test_support::read_media(file, 0, 0);
  return Recording{cpu, facts.frames, facts.duration_seconds};
}

std::optional<Recording> record_with_ffmpeg(const std::string& executable, const std::string& display_name,
                                            const std::filesystem::path& file, std::string& failure) {
  auto exit = test_support::run_ffmpeg_x11grab(
      executable, display_name, kWidth, kHeight, kFramesPerSecond,
      std::chrono::duration_cast<std::chrono::seconds>(kLength),
      {"-c:v", "libx264", "-preset", "veryfast", "-crf", "23", "-pix_fmt", "yuv420p", "-g",
       std::to_string(kKeyFrameInterval), "-threads", std::to_string(kEncoderThreads), "-x264-params",
       vantorix::platform::linux::kX264NoHeldPictures, "-y", file.string()},
      failure);
  if (!exit) return std::nullopt;
  const auto facts = test_support::read_media(file, 0, 0);
  return Recording{exit->cpu_seconds.count(), facts.frames, facts.duration_seconds};
}

void BM_ScreenRecordingAgainstFfmpeg(benchmark::State& state, Motion motion) {
  const auto xvfb = test_support::find_program("Xvfb");
  const auto ffmpeg = test_support::find_program("ffmpeg");
  if (!xvfb || !ffmpeg) {
    state.SkipWithError("Xvfb and ffmpeg are needed (Debian packages xvfb and ffmpeg)");
    return;
  }
  test_support::XvfbServer server;
  if (auto failed = server.start(*xvfb, kWidth, kHeight); !failed.empty()) {
    state.SkipWithError(failed.c_str());
    return;
  }
  MovingContent content(server.display_name(), motion);
  if (!content.is_running()) {
    state.SkipWithError("the moving content could not be started");
    return;
  }
  test_support::TemporaryFolder folder;
  for (auto _ : state) {
    std::string failure;
    auto ours = record_with_service(server.display_name(), folder.path() / "ours.mp4", failure);
    auto theirs =
        ours ? record_with_ffmpeg(*ffmpeg, server.display_name(), folder.path() / "ffmpeg.mp4", failure) : std::nullopt;
    if (!ours || !theirs) {
      state.SkipWithError(failure.c_str());
      return;
    }
    state.counters["our_cpu_s"] = ours->cpu_seconds;
    state.counters["ffmpeg_cpu_s"] = theirs->cpu_seconds;
    state.counters["ratio"] = ours->cpu_seconds / theirs->cpu_seconds;
    state.counters["our_frames"] = static_cast<double>(ours->frames);
    state.counters["ffmpeg_frames"] = static_cast<double>(theirs->frames);
    // Frames the file's length calls for but that are not in it.
    state.counters["our_dropped"] =
        std::max<double>(0, std::round(ours->duration_seconds * kFramesPerSecond) - static_cast<double>(ours->frames));
    // Frames per second kept over the recorded length, which must stay at 30 ± 1 on an idle
    // machine, and as a ratio to ffmpeg's on the same screen.
    const double length_seconds = std::chrono::duration<double>(kLength).count();
    state.counters["our_fps"] = static_cast<double>(ours->frames) / length_seconds;
    state.counters["ffmpeg_fps"] = static_cast<double>(theirs->frames) / length_seconds;
    state.counters["fps_ratio"] = static_cast<double>(ours->frames) / static_cast<double>(theirs->frames);
    state.counters["expected_frames"] = kExpectedFrames;
    state.counters["threads"] = kEncoderThreads;
  }
}

BENCHMARK_CAPTURE(BM_ScreenRecordingAgainstFfmpeg, moving_box, Motion::Box)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ScreenRecordingAgainstFfmpeg, whole_screen_moving, Motion::WholeScreen)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
