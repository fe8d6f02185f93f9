// Cutting a quick recording: 60 s of 1280 × 720 H.264 at 30 frames a second with AAC sound and
// three pauses (key frames where each pause starts and ends, as the capture writes them), cut by
// our packet copy, against `ffmpeg -c copy` remuxing the whole file, in the same run on the same
// input. Ours must take at most 1.5 times as long; the "ratio" counter is ours ÷ ffmpeg's.
#include "platform/linux/media_remux.h"
#include "support/temporary_folder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace std::chrono_literals;
namespace platform = vantorix::platform;
namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

// The pauses at 10–12 s, 25–28 s and 40–45 s leave four kept stretches.
const platform::MediaRange kKept[] = {{0ms, 10000ms}, {12000ms, 25000ms}, {28000ms, 40000ms}, {45000ms, 60000ms}};

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

void BM_QuickCutAgainstFfmpegCopy(benchmark::State& state) {
  vantorix::test_support::TemporaryFolder folder;
  const fs::path source = folder.path() / "screen.mp4";
  if (!run("ffmpeg -v error -y -f lavfi -i testsrc2=size=1280x720:rate=30 -f lavfi -i sine=frequency=440 -t 60 "
           "-c:v libx264 -preset veryfast -bf 0 -g 60 -force_key_frames 10,12,25,28,40,45 -pix_fmt yuv420p "
           "-c:a aac '" + source.string() + "'")) {
    state.SkipWithError("ffmpeg could not make the input");
    return;
  }
  const fs::path ours = folder.path() / "quick.mp4";
  const std::string ffmpeg_copy =
      "ffmpeg -v error -y -i '" + source.string() + "' -c copy '" + (folder.path() / "copy.mp4").string() + "'";
  std::chrono::duration<double> ours_total{0};
  std::chrono::duration<double> ffmpeg_total{0};
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!vantorix::platform::linux::remux_media(source, ours, kKept, {})) {
      state.SkipWithError("the cut failed");
      return;
    }
    const auto cut = Clock::now();
    if (!run(ffmpeg_copy)) {
      state.SkipWithError("ffmpeg -c copy failed");
      return;
    }
    ours_total += cut - start;
    ffmpeg_total += Clock::now() - cut;
  }
  state.counters["ours_s"] = ours_total.count() / static_cast<double>(state.iterations());
  state.counters["ffmpeg_s"] = ffmpeg_total.count() / static_cast<double>(state.iterations());
  state.counters["ratio"] = ours_total.count() / ffmpeg_total.count();
}
BENCHMARK(BM_QuickCutAgainstFfmpegCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
