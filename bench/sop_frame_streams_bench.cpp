// Ten seconds of a 1920 × 1080 display kept as the newest frame, as a SOP capture keeps every
// display while the user works, against ffmpeg's x11grab at 30 frames a second into the null
// muxer, in the same run on the same display. Two screens: a still desktop, where the stream must
// cost at most 0.1 times ffmpeg's CPU time (user + system), and stripes sliding over the whole
// screen, where every pixel changes on every frame and it must cost at most as much as ffmpeg.
#include "platform/linux/x11_screen_capture.h"
#include "support/child_process.h"
#include "support/ffmpeg_x11grab.h"
#include "support/moving_content.h"
#include "support/xvfb_server.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace linux = vantorix::platform::linux;
namespace test_support = vantorix::test_support;
using test_support::Motion;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFramesPerSecond = 30;
constexpr auto kLength = 10s;

double own_cpu_seconds() { return test_support::own_cpu_time().count(); }

// The stream's CPU time over the length, from its start to its stop; how many new pictures it
// kept is counted by their arrival times.
std::optional<double> stream_cpu_seconds(const std::string& display_name, std::string& failure, int& pictures) {
  linux::X11ScreenCapture capture(linux::X11StreamOptions{.display_name = display_name});
  const auto layout = capture.display_layout();
  auto filter = capture.display_filter({.display_id = layout.main_display_id.value_or(0)});
  if (!filter) {
    failure = filter.error().display();
    return std::nullopt;
  }
  const double before = own_cpu_seconds();
  auto stream = capture.create_frame_stream(*filter, kFramesPerSecond);
  if (!stream) {
    failure = stream.error().display();
    return std::nullopt;
  }
  const auto end = std::chrono::steady_clock::now() + kLength;
  std::optional<std::chrono::steady_clock::time_point> last;
  pictures = 0;
  // Looked at twice a frame, the way a burst of clicks would: reading costs one lock and a copy of
  // a shared pointer.
  while (std::chrono::steady_clock::now() < end) {
    if (auto sample = (*stream)->latest(); sample && sample->at != last) {
      ++pictures;
      last = sample->at;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1000 / (2 * kFramesPerSecond)));
  }
  (void)(*stream)->stop();
  stream->reset();
  return own_cpu_seconds() - before;
}

std::optional<double> ffmpeg_cpu_seconds(const std::string& executable, const std::string& display_name,
                                         std::string& failure) {
  auto exit = test_support::run_ffmpeg_x11grab(executable, display_name, kWidth, kHeight, kFramesPerSecond,
                                               std::chrono::duration_cast<std::chrono::seconds>(kLength),
                                               {"-f", "null", "-"}, failure);
  if (!exit) return std::nullopt;
  return exit->cpu_seconds.count();
}

void BM_FrameStreamsAgainstFfmpeg(benchmark::State& state, Motion motion) {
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
  test_support::MovingContent content(server.display_name(), motion);
  if (!content.is_running()) {
    state.SkipWithError("the screen content could not be started");
    return;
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
    state.counters["our_cpu_s"] = *ours;
    state.counters["ffmpeg_cpu_s"] = *theirs;
    state.counters["ratio"] = *ours / *theirs;
    state.counters["new_pictures"] = pictures;
  }
}

BENCHMARK_CAPTURE(BM_FrameStreamsAgainstFfmpeg, still_screen, Motion::Still)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FrameStreamsAgainstFfmpeg, whole_screen_moving, Motion::WholeScreen)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
