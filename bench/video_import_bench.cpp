// Importing videos, each measured against the program a user would otherwise run, in the same run
// on the same file. A ten-second 1920 × 1080 ProRes master goes through import_video, which
// converts it to H.264, against `ffmpeg -i … -c:v libx264` with the same preset, CRF and threads;
// its wall time must stay at most 1.2 times ffmpeg's. A 512 MiB file the probe cannot read is
// copied as it is, against `cp --reflink=auto`, at most 1.2 times as long.
#include "library/import/import_state.h"
#include "library/import/local_import.h"
#include "library/project/library.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_trash.h"
#include "platform/linux/ffmpeg_media_files.h"
#include "platform/linux/x264_settings.h"
#include "support/child_process.h"
#include "support/temporary_folder.h"
#include "support/test_media.h"
#include "timed_run.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace library = vantorix::library;
namespace platform = vantorix::platform;
namespace test_support = vantorix::test_support;
using vantorix::bench::Clock;

using vantorix::bench::run_seconds;
using vantorix::bench::seconds_since;

// A library in a scratch folder, with the real video layer.
struct ImportBench {
  test_support::TemporaryFolder folder;
  fs::path root = folder.path() / "Vantorix";
  library::Library library{(fs::create_directories(root), fs::canonical(root)),
                           std::make_shared<platform::fake::FakeTrash>(folder.path())};
  library::ImportState imports{std::make_shared<platform::fake::FakeDialogs>(),
                               std::make_shared<platform::linux::FfmpegMediaFiles>()};

  double import_seconds(const fs::path& source) {
    const library::ImportEvents silent{[](const library::ProjectEntry&) {}, [](const library::ImportProgress&) {}};
    const auto start = Clock::now();
    auto imported = library::import_video(library, imports, library::LocalImport{source.string(), {}, {}}, silent);
    const double seconds = seconds_since(start);
    if (!imported) throw std::runtime_error(imported.error().display());
    return seconds;
  }
};

void BM_ProResImportAgainstFfmpeg(benchmark::State& state) {
  ImportBench bench;
  const fs::path master = bench.folder.path() / "master.mov";
  if (!test_support::make_media(
          master, {"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=10", "-f", "lavfi", "-i",
                   "sine=duration=10", "-c:v", "prores_ks", "-c:a", "pcm_s16le"})) {
    state.SkipWithError("ffmpeg could not make the ProRes master");
    return;
  }
  const auto ffmpeg = test_support::find_program("ffmpeg");
  for (auto _ : state) {
    const double ours = bench.import_seconds(master);
    const double theirs = run_seconds({*ffmpeg,
                                       "-v",
                                       "error",
                                       "-nostdin",
                                       "-y",
                                       "-i",
                                       master.string(),
                                       "-c:v",
                                       platform::linux::kX264EncoderName,
                                       "-preset",
                                       platform::linux::kX264Preset,
                                       "-crf",
                                       platform::linux::kX264Crf,
                                       "-threads",
                                       std::to_string(platform::linux::kX264Threads),
                                       "-g",
                                       "60",
                                       "-pix_fmt",
                                       "yuv420p",
                                       "-c:a",
                                       "aac",
                                       (bench.folder.path() / "ffmpeg.mov").string()});
    state.counters["import_s"] = ours;
    state.counters["ffmpeg_s"] = theirs;
    state.counters["ratio"] = ours / theirs;
  }
}
BENCHMARK(BM_ProResImportAgainstFfmpeg)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_LargeCopyAgainstCp(benchmark::State& state) {
  ImportBench bench;
  const fs::path big = bench.folder.path() / "big.mp4";
  {
    // Random bytes: no container the probe could read, so the import copies them as they are.
    std::ofstream out(big, std::ios::binary);
    std::mt19937_64 random(7);
    std::vector<std::uint64_t> block(1 << 17);
    for (int written = 0; written < 512; ++written) {
      for (auto& word : block) word = random();
      out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
    }
  }
  const auto cp = test_support::find_program("cp");
  const auto sync = test_support::find_program("sync");
  // Each copy leaves half a gigabyte of dirty pages; written out before the next one starts, they
  // slow neither. The two take turns, and each keeps its best of three rounds.
  const auto settled = [&] { run_seconds({*sync}); };
  for (auto _ : state) {
    double theirs = 1e9;
    double ours = 1e9;
    for (int round = 0; round < 3; ++round) {
      const fs::path copy = bench.folder.path() / "cp.mp4";
      const auto run_cp = [&] {
        settled();
        theirs = std::min(theirs, run_seconds({*cp, "--reflink=auto", big.string(), copy.string()}));
        fs::remove(copy);
      };
      const auto run_import = [&] {
        settled();
        ours = std::min(ours, bench.import_seconds(big));
      };
      if (round % 2 == 0) {
        run_cp();
        run_import();
      } else {
        run_import();
        run_cp();
      }
    }
    state.counters["import_s"] = ours;
    state.counters["cp_s"] = theirs;
    state.counters["ratio"] = ours / theirs;
  }
}
BENCHMARK(BM_LargeCopyAgainstCp)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
