// Ten seconds of a 1920 × 1080 display at 30 frames per second, recorded through the Linux
// capture layer and, on the same display in the same run, by ffmpeg's x11grab with the same
// encoder settings (libx264 veryfast, CRF 23, 4:2:0, the same key-frame interval and thread
// count). Two screens: a box with a striped face moving over a still desktop, as most recordings
// look, where our CPU time (user + system) must stay at most 0.8 times ffmpeg's with no frame lost;
// and stripes sliding over the whole screen, where every pixel changes on every frame and the
// encoder's work, the same in both, is most of either's cost.
#include "platform/linux/x11_screen_capture.h"
#include "platform/linux/xcb_handles.h"
#include "support/child_process.h"
#include "support/media_facts.h"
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

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFramesPerSecond = 30;
constexpr auto kLength = 10s;
constexpr int kExpectedFrames = kFramesPerSecond * 10;
// Both encoders get this many threads, so neither gains from spreading its work differently.
constexpr int kEncoderThreads = 4;
// The product writes a key frame every two seconds; ffmpeg is told the same.
constexpr int kKeyFrameInterval = kFramesPerSecond * 2;

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

double own_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

enum class Motion {
  Box,          // a box moving over still panels
  WholeScreen,  // stripes sliding across the whole screen
};

// What moves on the screen at 60 steps a second, drawn by a forked process so that its work
// counts for neither recorder.
class MovingContent {
 public:
  MovingContent(const std::string& display_name, Motion motion) {
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      draw_forever(display_name, motion);
    }
  }
  MovingContent(const MovingContent&) = delete;
  MovingContent& operator=(const MovingContent&) = delete;
  ~MovingContent() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

  bool is_running() const { return pid_ > 0; }

 private:
  [[noreturn]] static void draw_forever(const std::string& display_name, Motion motion) {
    linux::ConnectionHandle connection(xcb_connect(display_name.c_str(), nullptr));
    if (xcb_connection_has_error(connection.get()) != 0) _exit(1);
    xcb_connection_t* c = connection.get();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, root, 0, nullptr);
    auto fill = [&](int x, int y, int width, int height, std::uint32_t rgb) {
      xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &rgb);
      const xcb_rectangle_t rectangle{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)};
      xcb_poly_fill_rectangle(c, root, gc, 1, &rectangle);
    };
    auto background = [&](int x, int y, int width, int height) {
      // Panels of 240 × 135 pixels in eight shades, like windows on a desktop.
      for (int top = y / 135 * 135; top < y + height; top += 135) {
        for (int left = x / 240 * 240; left < x + width; left += 240) {
          const int shade = (left / 240 + top / 135 * 3) % 8;
          const int x0 = std::max(left, x), y0 = std::max(top, y);
          const int x1 = std::min(left + 240, x + width), y1 = std::min(top + 135, y + height);
          if (x1 > x0 && y1 > y0) fill(x0, y0, x1 - x0, y1 - y0, 0x203040u + 0x101408u * static_cast<unsigned>(shade));
        }
      }
    };
    background(0, 0, kWidth, kHeight);
    constexpr int kBox = 320;
    int x = 0, y = 0, dx = 7, dy = 4;
    for (std::uint32_t step = 0;; ++step) {
      if (motion == Motion::WholeScreen) {
        for (int stripe = 0; stripe < kWidth; stripe += 16) {
          fill(stripe, 0, 16, kHeight, ((stripe / 16 + step) * 0x0B0705u) & 0xFFFFFFu);
        }
        xcb_flush(c);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 / 60));
        continue;
      }
      background(x, y, kBox, kBox);
      x += dx;
      y += dy;
      if (x < 0 || x + kBox > kWidth) {
        dx = -dx;
        x += 2 * dx;
      }
      if (y < 0 || y + kBox > kHeight) {
        dy = -dy;
        y += 2 * dy;
      }
      for (int stripe = 0; stripe < kBox; stripe += 16) {
        fill(x + stripe, y, 16, kBox, (stripe * 0x0B0705u + step * 0x030201u) & 0xFFFFFFu);
      }
      xcb_flush(c);
      std::this_thread::sleep_for(std::chrono::milliseconds(1000 / 60));
    }
  }

  pid_t pid_ = -1;
};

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
  test_support::ChildProcess ffmpeg;
  const std::vector<std::string> arguments = {executable,    "-nostdin",
                                              "-loglevel",   "error",
                                              "-f",          "x11grab",
                                              "-video_size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                              "-framerate",  std::to_string(kFramesPerSecond),
                                              "-i",          display_name,
                                              "-t",          std::to_string(std::chrono::seconds(kLength).count()),
                                              "-c:v",        "libx264",
                                              "-preset",     "veryfast",
                                              "-crf",        "23",
                                              "-pix_fmt",    "yuv420p",
                                              "-g",          std::to_string(kKeyFrameInterval),
                                              "-threads",    std::to_string(kEncoderThreads),
                                              "-y",          file.string()};
  if (!ffmpeg.start(arguments)) {
    failure = "ffmpeg could not be started";
    return std::nullopt;
  }
  auto exit = ffmpeg.wait_for_exit();
  if (!exit || exit->exit_code != 0) {
    failure = "ffmpeg failed";
    return std::nullopt;
  }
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
