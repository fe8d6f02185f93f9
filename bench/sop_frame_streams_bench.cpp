// A 1920 × 1080 display kept as the newest frame, as a SOP capture keeps every display while the
// user works (its own windows left out), against ffmpeg's x11grab at 30 frames a second into the
// null muxer, in the same run on the same display. Two screens: a still desktop, where the stream
// must cost at most 0.1 times ffmpeg's CPU time (user + system), and stripes sliding over the
// whole screen, where every pixel changes on every frame and it must cost at most as much as
// ffmpeg. Both are measured alike, twice: over the 10 s that follow their first second (a capture
// runs for minutes; what a start costs once is left out of both), and over their whole 11 s with
// the start included.
#include "platform/linux/x11_screen_capture.h"
#include "support/child_process.h"
#include "support/ffmpeg_x11grab.h"
#include "support/moving_content.h"
#include "support/x_test_windows.h"
#include "support/xvfb_server.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace linux = vantorix::platform::linux;
namespace platform = vantorix::platform;
namespace test_support = vantorix::test_support;
using test_support::Motion;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFramesPerSecond = 30;
constexpr auto kStartUp = 1s;  // left out of the steady figures of both
constexpr auto kLength = 10s;
constexpr auto kReadInterval = 100ms;

struct CpuSeconds {
  double steady = 0;        // over kLength after kStartUp
  double with_start = 0;    // over kStartUp + kLength from the start
};

double own_cpu_seconds() { return test_support::own_cpu_time().count(); }

// The stream's CPU time, and how many of its reads over the steady part found a newer picture.
std::optional<CpuSeconds> stream_cpu_seconds(const std::string& display_name, std::string& failure, int& fresh_reads) {
  const double started = own_cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  linux::X11ScreenCapture capture(linux::X11StreamOptions{.display_name = display_name});
  const auto layout = capture.display_layout();
  // The filter of a SOP capture's streams: this process's windows are left out.
  auto filter = capture.display_filter(
      platform::DisplayContent{layout.main_display_id.value_or(0), {capture.own_process_id()}, {}});
  if (!filter) {
    failure = filter.error().display();
    return std::nullopt;
  }
  auto stream = capture.create_frame_stream(*filter, kFramesPerSecond);
  if (!stream) {
    failure = stream.error().display();
    return std::nullopt;
  }
  std::this_thread::sleep_until(start + kStartUp);
  const double settled = own_cpu_seconds();
  const auto end = start + kStartUp + kLength;
  std::optional<std::chrono::steady_clock::time_point> last;
  fresh_reads = 0;
  // Looked at ten times a second, as clicks come at most: reading costs one lock and a copy of a
  // shared pointer. A read that finds a newer picture than the one before counts.
  for (auto read = start + kStartUp; read < end; read += kReadInterval) {
    std::this_thread::sleep_until(read);
    if (auto sample = (*stream)->latest(); sample && sample->at != last) {
      if (last) ++fresh_reads;
      last = sample->at;
    }
  }
  std::this_thread::sleep_until(end);
  const double ended = own_cpu_seconds();
  (void)(*stream)->stop();
  stream->reset();
  return CpuSeconds{ended - settled, own_cpu_seconds() - started};
}

std::optional<CpuSeconds> ffmpeg_cpu_seconds(const std::string& executable, const std::string& display_name,
                                             std::string& failure) {
  test_support::ChildProcess ffmpeg;
  const auto start = std::chrono::steady_clock::now();
  if (!ffmpeg.start(test_support::ffmpeg_x11grab_arguments(
          executable, display_name, kWidth, kHeight, kFramesPerSecond,
          std::chrono::duration_cast<std::chrono::seconds>(kStartUp + kLength), {"-f", "null", "-"}))) {
    failure = "ffmpeg could not be started";
    return std::nullopt;
  }
  std::this_thread::sleep_until(start + kStartUp);
  const auto settled = ffmpeg.cpu_time();
  std::this_thread::sleep_until(start + kStartUp + kLength);
  const auto ended = ffmpeg.cpu_time();
  auto exit = ffmpeg.wait_for_exit();
  if (!settled || !ended || !exit || exit->exit_code != 0) {
    failure = "ffmpeg failed";
    return std::nullopt;
  }
  return CpuSeconds{(*ended - *settled).count(), exit->cpu_seconds.count()};
}

// What the display shows: the content, and whether the capture's own bar (400 × 56, this
// process's window, which the stream leaves out and ffmpeg shows) sits at its top.
struct Screen {
  Motion motion;
  bool has_capture_bar;
};

void BM_FrameStreamsAgainstFfmpeg(benchmark::State& state, Screen screen) {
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
  test_support::MovingContent content(server.display_name(), screen.motion);
  if (!content.is_running()) {
    state.SkipWithError("the screen content could not be started");
    return;
  }
  test_support::XTestWindows windows(server.display_name());
  if (screen.has_capture_bar) {
    windows.show((kWidth - 400) / 2, 44, 400, 56, 0x202020, "Rizerer IZE", static_cast<std::uint32_t>(::getpid()),
                 "vantorix");
  }
  std::this_thread::sleep_for(500ms);  // the content draws its first screen
  for (auto _ : state) {
    std::string failure;
    int pictures = 0;
    auto ours = stream_cpu_seconds(server.display_name(), failure, pictures);
    auto theirs = ours ? ffmpeg_cpu_seconds(*ffmpeg, server.display_name(), failure) : std::nullopt;
    if (!ours || !theirs) {
      state.SkipWithError(failure.c_str());
      return;
    }
    state.counters["our_cpu_s"] = ours->steady;
    state.counters["ffmpeg_cpu_s"] = theirs->steady;
    state.counters["ratio"] = ours->steady / theirs->steady;
    state.counters["our_cpu_with_start_s"] = ours->with_start;
    state.counters["ffmpeg_cpu_with_start_s"] = theirs->with_start;
    state.counters["ratio_with_start"] = ours->with_start / theirs->with_start;
    state.counters["fresh_reads"] = pictures;
  }
}

BENCHMARK_CAPTURE(BM_FrameStreamsAgainstFfmpeg, still_screen, Screen{Motion::Still, false})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FrameStreamsAgainstFfmpeg, still_screen_with_capture_bar, Screen{Motion::Still, true})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FrameStreamsAgainstFfmpeg, whole_screen_moving, Screen{Motion::WholeScreen, false})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
