// Audio preparation and model verification of local transcription, each measured against the
// program a user would otherwise run, in the same run on the same file. A ten-minute AAC
// recording becomes 16 kHz mono samples through prepare_transcription_audio against
// `ffmpeg -i … -ac 1 -ar 16000 -f f32le`: at most 1.0 times ffmpeg's wall time. The SHA-256 of a
// 512 MiB file through sha256_file_hex against `sha256sum`: at least 0.9 times its throughput.
// Each side keeps its best of three rounds, taking turns.
#include "library/project/project.h"
#include "platform/linux/ffmpeg_audio_conversion.h"
#include "support/child_process.h"
#include "support/temporary_folder.h"
#include "support/test_media.h"
#include "timed_run.h"
#include "transcription/audio_preparation.h"
#include "transcription/model_download.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace platform = vantorix::platform;
namespace test_support = vantorix::test_support;
namespace transcription = vantorix::transcription;
using vantorix::bench::Clock;

using vantorix::bench::run_seconds;
using vantorix::bench::seconds_since;

// Runs `ours` and `theirs` three times each, alternating which goes first; the best of each.
template <class Ours, class Theirs>
std::pair<double, double> best_of_three(Ours ours, Theirs theirs) {
  double best_ours = 1e9;
  double best_theirs = 1e9;
  for (int round = 0; round < 3; ++round) {
    if (round % 2 == 0) {
      best_theirs = std::min(best_theirs, theirs());
      best_ours = std::min(best_ours, ours());
    } else {
      best_ours = std::min(best_ours, ours());
      best_theirs = std::min(best_theirs, theirs());
    }
  }
  return {best_ours, best_theirs};
}

void BM_PreparationAgainstFfmpeg(benchmark::State& state) {
  test_support::TemporaryFolder folder;
  const fs::path media = folder.path() / "screen.mp4";
  // A recording's sound: ten minutes of stereo AAC at 48 kHz.
  if (!test_support::make_media(media, {"-f", "lavfi", "-i", "anoisesrc=duration=600:sample_rate=48000:amplitude=0.2",
                                        "-ac", "2", "-c:a", "aac", "-b:a", "160k"})) {
    state.SkipWithError("ffmpeg could not make the recording");
    return;
  }
  vantorix::library::Project project;
  project.files.screen = "screen.mp4";
  platform::linux::FfmpegAudioConversion conversion;
  const auto ffmpeg = test_support::find_program("ffmpeg");
  for (auto _ : state) {
    std::size_t samples = 0;
    const auto [ours, theirs] = best_of_three(
        [&] {
          const auto start = Clock::now();
          auto prepared = transcription::prepare_transcription_audio(project, folder.path(), conversion);
          const double seconds = seconds_since(start);
          if (!prepared) throw std::runtime_error(prepared.error().display());
          samples = prepared->size();
          return seconds;
        },
        [&] {
          return run_seconds({*ffmpeg, "-v", "error", "-nostdin", "-y", "-i", media.string(), "-ac", "1", "-ar",
                              "16000", "-f", "f32le", (folder.path() / "ffmpeg.f32").string()});
        });
    state.counters["prepare_s"] = ours;
    state.counters["ffmpeg_s"] = theirs;
    state.counters["ratio"] = ours / theirs;
    state.counters["samples"] = static_cast<double>(samples);
  }
}
BENCHMARK(BM_PreparationAgainstFfmpeg)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_DigestAgainstSha256sum(benchmark::State& state) {
  test_support::TemporaryFolder folder;
  const fs::path file = folder.path() / "ggml-model.bin";
  {
    std::ofstream out(file, std::ios::binary);
    std::mt19937_64 random(31);
    std::vector<std::uint64_t> block(1 << 17);
    for (int written = 0; written < 512; ++written) {
      for (auto& word : block) word = random();
      out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
    }
  }
  const auto sha256sum = test_support::find_program("sha256sum");
  for (auto _ : state) {
    const auto [ours, theirs] = best_of_three(
        [&] {
          const auto start = Clock::now();
          auto digest = transcription::sha256_file_hex(file);
          const double seconds = seconds_since(start);
          if (!digest) throw std::runtime_error(digest.error().display());
          return seconds;
        },
        [&] {
          return run_seconds({*sha256sum, file.string()});
        });
    const double mebibytes = 512;
    state.counters["digest_MiB_s"] = mebibytes / ours;
    state.counters["sha256sum_MiB_s"] = mebibytes / theirs;
    state.counters["throughput_ratio"] = theirs / ours;
  }
}
BENCHMARK(BM_DigestAgainstSha256sum)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
