// The window list over 20 windows of 1000 × 700 points of other processes, each with its preview
// shot and written as PNG, against the same 20 bare one-shot grabs of those windows at the same
// size, in the same run on the same X server. The list may take at most 3 times the grabs: its
// inventory, folder and PNG work must stay small beside the capture itself.
#include "platform/linux/x11_screen_capture.h"
#include "recording/pickers/window_list.h"
#include "support/temporary_folder.h"
#include "support/x_test_windows.h"
#include "support/xvfb_server.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

namespace platform = vantorix::platform;
namespace recording = vantorix::recording;
namespace test_support = vantorix::test_support;

constexpr int kWindows = 20;
constexpr std::uint32_t kOtherProcess = 1001;

struct Desktop {
  test_support::XvfbServer server;
  std::unique_ptr<test_support::XTestWindows> windows;
  std::unique_ptr<platform::linux::X11ScreenCapture> capture;
  std::vector<std::uint32_t> ids;
  test_support::TemporaryFolder cache;

  bool start() {
    auto xvfb = test_support::find_program("Xvfb");
    if (!xvfb || !server.start(*xvfb, 1920, 1080).empty()) return false;
    windows = std::make_unique<test_support::XTestWindows>(server.display_name());
    if (!windows->is_connected()) return false;
    for (int i = 0; i < kWindows; ++i) {
      const auto offset = static_cast<std::int16_t>(i * 40);
      ids.push_back(windows->show(offset, offset / 2, 1000, 700, 0x204080 + static_cast<std::uint32_t>(i) * 0x0a0a0a,
                                  "Window " + std::to_string(i), kOtherProcess + static_cast<std::uint32_t>(i), "App"));
    }
    capture = std::make_unique<platform::linux::X11ScreenCapture>(
        platform::linux::X11StreamOptions{.display_name = server.display_name()});
    return true;
  }
};

Desktop& desktop() {
  // One X server for both measures, so they see the same windows on the same server.
  static Desktop shared;
  static const bool started = shared.start();
  (void)started;
  return shared;
}

void BM_ListWindowsWithPreviews(benchmark::State& state) {
  Desktop& d = desktop();
  if (d.capture == nullptr) return state.SkipWithError("Xvfb could not be started");
  const recording::WindowPreviewsDir folder{d.cache.path() / "window-previews"};
  for (auto _ : state) {
    auto listed = recording::enumerate_windows_with_previews(*d.capture, folder);
    if (!listed || listed->size() != kWindows) return state.SkipWithError("the windows were not all listed");
    benchmark::DoNotOptimize(listed);
  }
}

void BM_TwentyBareGrabs(benchmark::State& state) {
  Desktop& d = desktop();
  if (d.capture == nullptr) return state.SkipWithError("Xvfb could not be started");
  const recording::PreviewSize size = recording::preview_size({0, 0, 1000, 700});
  for (auto _ : state) {
    for (std::uint32_t id : d.ids) {
      auto filter = d.capture->window_filter({.window_id = id});
      if (!filter) return state.SkipWithError("a window could not be shot");
      auto image = d.capture->capture_image(*filter, {.width = size.width, .height = size.height, .shows_cursor = false});
      benchmark::DoNotOptimize(image);
    }
  }
}

BENCHMARK(BM_ListWindowsWithPreviews)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TwentyBareGrabs)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
