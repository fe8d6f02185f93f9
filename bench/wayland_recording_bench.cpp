// Ten seconds of a 1920 × 1080 Wayland display at 30 frames per second, recorded through the
// desktop portal and PipeWire as the application records on a Wayland desktop, and, on the same
// headless output in the same run, by wf-recorder (the wlroots compositors' own recorder, which
// copies the screen itself) with the same encoder settings: libx264 veryfast, CRF 23, 4:2:0, the
// same key-frame interval, threads and options that hold no picture back. The screen is a window
// whose numbered pattern moves at 30 frames a second, so every frame of the recording is new.
// Processor time (user + system) of the recorder's process tree: ours is this process and the
// processes that copy the screen for it (the portal, its wlroots backend, PipeWire and
// WirePlumber), wf-recorder's its own; the ratio is at most 1.0. Dropped frames: those the file's
// length calls for and it lacks, and pattern frames drawn while it recorded that no picture shows.
#include "platform/linux/portal_screen_capture.h"
#include "platform/linux/recording_pipeline.h"
#include "platform/linux/x264_settings.h"
#include "round_figures.h"
#include "service_recording.h"
#include "support/child_process.h"
#include "support/recorded_pattern.h"
#include "support/temporary_folder.h"
#include "support/wayland_desktop.h"

#include <benchmark/benchmark.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <variant>

namespace {

using namespace std::chrono_literals;
namespace platform = vantorix::platform;
namespace linux = vantorix::platform::linux;
namespace test_support = vantorix::test_support;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFramesPerSecond = 30;
constexpr auto kLength = 10s;
constexpr int kKeyFrameInterval = static_cast<int>(kFramesPerSecond * linux::kKeyFrameSeconds);

struct Recording {
  double cpu_seconds = 0;
  double file_seconds = 0;
  std::int64_t pictures = 0;
  std::int64_t missing_pattern_frames = 0;  // drawn between the first and last shown, shown by none
  std::int64_t unreadable_pictures = 0;
  double worst_psnr = 0;  // of a picture against the pattern frame it shows
};

// What a recording's file shows: its pictures, its length, and which frames of the pattern.
std::string read_back(const std::filesystem::path& file, Recording& recording) {
  const auto recorded = test_support::read_recorded_pattern(file, kWidth, kHeight);
  recording.pictures = recorded.pictures;
  recording.unreadable_pictures = recorded.unreadable;
  recording.worst_psnr = recorded.worst_psnr;
  // The last picture lasts one frame's time.
  recording.file_seconds = recorded.last_picture_seconds + 1.0 / kFramesPerSecond;
  const std::set<std::uint32_t> shown(recorded.frames.begin(), recorded.frames.end());
  if (!shown.empty()) {
    const auto drawn = static_cast<std::int64_t>(*shown.rbegin() - *shown.begin() + 1);
    recording.missing_pattern_frames = drawn - static_cast<std::int64_t>(shown.size());
  }
  return recorded.failure;
}

std::optional<Recording> record_through_portal(const test_support::WaylandDesktop& desktop,
                                               const std::filesystem::path& folder, std::string& failure) {
  linux::PortalScreenCapture capture(folder / "token", std::make_shared<linux::PortalPointer>());
  const auto before = test_support::own_cpu_time() + desktop.portal_cpu_time();
  const auto layout = capture.display_layout();
  auto filter = capture.display_filter({.display_id = layout.main_display_id.value_or(0)});
  if (!filter) {
    failure = filter.error().display();
    return std::nullopt;
  }
  const auto file = folder / "portal.mp4";
  failure = vantorix::bench::record_through_service(
      capture, *filter,
      {.width = kWidth, .height = kHeight, .max_frames_per_second = kFramesPerSecond, .shows_cursor = true}, file,
      kLength);
  if (!failure.empty()) return std::nullopt;
  Recording recording;
  recording.cpu_seconds = (test_support::own_cpu_time() + desktop.portal_cpu_time() - before).count();
  if (failure = read_back(file, recording); !failure.empty()) return std::nullopt;
  return recording;
}

std::optional<Recording> record_with_wf_recorder(const std::string& executable, const std::filesystem::path& folder,
                                                 std::string& failure) {
  const auto file = folder / "wf-recorder.mp4";
  test_support::ChildProcess recorder;
  const std::vector<std::string> arguments{executable,
                                           "-c",
                                           linux::kX264EncoderName,
                                           "-x",
                                           "yuv420p",
                                           "-b",
                                           "0",
                                           "-p",
                                           std::string("preset=") + linux::kX264Preset,
                                           "-p",
                                           std::string("crf=") + linux::kX264Crf,
                                           "-p",
                                           "g=" + std::to_string(kKeyFrameInterval),
                                           "-p",
                                           "threads=" + std::to_string(linux::recording_encoder_threads()),
                                           "-p",
                                           std::string("x264-params=") + linux::kX264NoHeldPictures,
                                           "-f",
                                           file.string()};
  if (!recorder.start(arguments)) {
    failure = "wf-recorder could not be started";
    return std::nullopt;
  }
  std::this_thread::sleep_for(kLength);  // the recording's length
  recorder.signal(SIGINT);
  const auto exit = recorder.wait_for_exit();
  if (!exit || exit->exit_code != 0) {
    failure = "wf-recorder failed";
    return std::nullopt;
  }
  Recording recording;
  recording.cpu_seconds = exit->cpu_seconds.count();
  if (failure = read_back(file, recording); !failure.empty()) return std::nullopt;
  return recording;
}

// Frames the file's length calls for but that are not in it.
double dropped_frames(const Recording& recording) {
  return std::max<double>(
      0, std::round(recording.file_seconds * kFramesPerSecond) - static_cast<double>(recording.pictures));
}

void BM_WaylandRecordingAgainstWfRecorder(benchmark::State& state) {
  const auto wf_recorder = test_support::find_program("wf-recorder");
  if (auto missing = test_support::WaylandDesktop::missing_program(); missing || !wf_recorder) {
    state.SkipWithError(missing.value_or("wf-recorder is not installed").c_str());
    return;
  }
  test_support::WaylandDesktop desktop;
  if (auto failed = desktop.start({.width = kWidth, .height = kHeight}); !failed.empty()) {
    state.SkipWithError(failed.c_str());
    return;
  }
  if (auto failed = desktop.show_pattern(kFramesPerSecond); !failed.empty()) {
    state.SkipWithError(failed.c_str());
    return;
  }
  test_support::TemporaryFolder folder;
  std::optional<Recording> ours;
  std::optional<Recording> peer;
  std::string failure;
  for (auto _ : state) {
    ours = record_through_portal(desktop, folder.path(), failure);
    if (ours) peer = record_with_wf_recorder(*wf_recorder, folder.path(), failure);
    if (!ours || !peer) {
      state.SkipWithError(failure.c_str());
      return;
    }
    state.SetIterationTime(static_cast<double>(kLength.count()));
  }
  state.counters["cpu_s"] = ours->cpu_seconds;
  state.counters["peer_cpu_s"] = peer->cpu_seconds;
  state.counters["cpu_ratio"] = ours->cpu_seconds / peer->cpu_seconds;
  state.counters["frames"] = static_cast<double>(ours->pictures);
  state.counters["peer_frames"] = static_cast<double>(peer->pictures);
  state.counters["dropped_frames"] = dropped_frames(*ours);
  state.counters["peer_dropped_frames"] = dropped_frames(*peer);
  state.counters["missing_pattern_frames"] = static_cast<double>(ours->missing_pattern_frames);
  state.counters["peer_missing_pattern_frames"] = static_cast<double>(peer->missing_pattern_frames);
  state.counters["unreadable_pictures"] = static_cast<double>(ours->unreadable_pictures);
  state.counters["worst_psnr_db"] = ours->worst_psnr;
  state.counters["peer_worst_psnr_db"] = peer->worst_psnr;
  state.counters["load_1min"] = vantorix::bench::load_average_1min();
}

BENCHMARK(BM_WaylandRecordingAgainstWfRecorder)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
