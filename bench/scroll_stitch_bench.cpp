// The stitching of a scrolling capture on 1440 × 900 frames, on one core: per frame the row
// fingerprints, the shift search, the append and the frame kept as the last one, measured over a
// page scrolled by 300 rows a frame. The peer is one plain copy of such a frame in the same run.
// Target: a frame stitched in at most 100 times the copy's time.
#include "platform/fake/fake_scrolled_page.h"
#include "screenshots/scroll/stitch_scroll_capture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

namespace platform = vantorix::platform;
namespace screenshots = vantorix::screenshots;
using Clock = std::chrono::steady_clock;

constexpr platform::fake::ScrolledPageLayout kPage{1440, 12'000, 900, 60, 40};
constexpr std::uint32_t kStep = 300;
constexpr int kFrames = 30;
constexpr int kRounds = 7;

// Hands out frames made beforehand, so that only the stitching is timed.
class PreparedFrames final : public screenshots::StitchDevices {
 public:
  PreparedFrames(std::vector<platform::Image> frames, std::atomic<bool>& stop)
      : frames_(std::move(frames)), stop_(stop) {}

  vantorix::common::Result<void> prepare_stills() override { return {}; }
  vantorix::common::Result<platform::Image> grab_still() override {
    if (next_ + 1 == frames_.size()) stop_.store(true);
    return std::move(frames_[next_++]);
  }
  std::optional<platform::Point> pointer_position() override { return std::nullopt; }
  void warp_pointer(platform::Point) override {}
  bool post_scroll(platform::Point, std::int32_t) override { return true; }
  void sleep_for(std::chrono::milliseconds) override {}
  void report(const screenshots::ScrollProgress& progress) override { benchmark::DoNotOptimize(progress.height); }

 private:
  std::vector<platform::Image> frames_;
  std::size_t next_ = 0;
  std::atomic<bool>& stop_;
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_StitchingAgainstAFrameCopy(benchmark::State& state) {
  std::vector<double> stitched_per_frame, copies;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      std::vector<platform::Image> frames;
      for (int i = 0; i < kFrames; ++i) frames.push_back(platform::fake::scrolled_page_view(kPage, i * kStep));
      std::atomic<bool> stop = false, automatic = false;
      PreparedFrames devices(std::move(frames), stop);
      const auto started = Clock::now();
      auto result = screenshots::stitch_scroll_capture({{0, 0, 1440, 900}, stop, automatic}, devices);
      const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
      if (!result || result->canvas_rows() != 900 + std::uint64_t{kStep} * (kFrames - 1)) {
        state.SkipWithError("the page did not stitch whole");
        return;
      }
      stitched_per_frame.push_back(seconds / kFrames);

      const platform::Image frame = platform::fake::scrolled_page_view(kPage, 0);
      std::vector<std::uint8_t> target(frame.rgba.size());
      for (int copy = 0; copy < 20; ++copy) {
        const auto copied = Clock::now();
        std::memcpy(target.data(), frame.rgba.data(), frame.rgba.size());
        benchmark::ClobberMemory();
        copies.push_back(std::chrono::duration<double>(Clock::now() - copied).count());
      }
    }
  }
  const double ratio = median(stitched_per_frame) / median(copies);
  state.counters["stitch_ms_per_frame"] = median(stitched_per_frame) * 1000;
  state.counters["frame_copy_ms"] = median(copies) * 1000;
  state.counters["ratio"] = ratio;
  state.counters["frames_per_second"] = 1 / median(stitched_per_frame);
  std::printf(
      "stitching: %.2f ms a frame (%.0f frames a second), one frame copy %.3f ms, ratio %.1f (target <= 100): %s\n",
      median(stitched_per_frame) * 1000, 1 / median(stitched_per_frame), median(copies) * 1000, ratio,
      ratio <= 100 ? "met" : "NOT MET");
}
BENCHMARK(BM_StitchingAgainstAFrameCopy)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
