// A checkpoint of a running SOP capture of 500 steps, each with a screenshot and recognised text
// (four lines of three words): building `capture.json` from the step list and writing it, against
// writing the same bytes to the same folder, in the same run. The build and write must take at
// most 3 times the plain write.
#include "settings/settings_file.h"
#include "sop/file/draft_write.h"
#include "sop/session/capture_writer.h"
#include "sop/session/sop_services.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace sop = vantorix::sop;
namespace platform = vantorix::platform;

constexpr int kSteps = 500;

// Accepts each request and does nothing, so that no window or event work adds to the checkpoint's
// time.
class BenchHost final : public sop::CaptureHost {
 public:
  vantorix::common::Result<void> emit_capture_state(const std::string&) override { return {}; }
  vantorix::common::Result<void> emit_open_sop(std::string_view) override { return {}; }
  vantorix::common::Result<void> show_pill(bool) override { return {}; }
  void close_pill() override {}
  void hide_recording_windows() override {}
  void show_library_window() override {}
  vantorix::common::Result<void> open_privacy_pane(std::string_view) override { return {}; }
  bool is_recording() override { return false; }
  std::vector<platform::Rect> own_window_frames() override { return {}; }
  std::vector<sop::ShortcutKey> shortcut_keys() override { return {}; }
  std::string app_version() override { return "0.1.1"; }
};

// Fills the session with steps that differ in position, label and time, as a real capture's do.
// The three locks are held together until it returns, so it must finish before anything else locks
// the same session.
void fill(sop::SessionShared& shared) {
  auto steps = shared.steps.lock();
  *steps = sop::new_step_builder(shared.id, true);
  auto recognized = shared.recognized.lock();
  auto latency = shared.latency.lock();
  for (int i = 0; i < kSteps; ++i) {
    sop::StepRecord step;
    // The click lies inside the target's frame for every step: at step 0, x 100.5 is between 90
    // and 210 and y 200.25 between 190 and 220.
    step.point = platform::Point{100.5 + i, 200.25};
    sop::StepTarget target;
    target.frame_valid = true;
    target.frame = platform::Rect{90.0 + i, 190, 120, 30};
    target.role = "AXButton";
    target.role_class = sop::RoleClass::Button;
    target.label = "Save changes " + std::to_string(i);
    step.target = target;
    step.app_name = "Editor";
    step.window_title = "Quarterly report.odt";
    step.t_ms = 1000u * static_cast<unsigned>(i);
    // The wall-clock time is a fixed base plus the step's offset, so the two agree and don't
    // depend on when the benchmark runs.
    step.at = 1700000000000u + step.t_ms;
    step.button = sop::StepButton::Left;
    // The step is moved away here, so the id is copied out: it then ties both the screenshot and
    // the recognised text to this step.
    const std::string id = sop::push_step(*steps, std::move(step), true).id;
    steps->steps.back().screenshot = sop::StepShot{id, platform::Rect{0, 0, 1920, 1080}, 1.0, 12, 1, 1920, 1080};
    std::vector<sop::OcrLine> lines;
    for (int line = 0; line < 4; ++line) {
      // Each word carries its start and end offsets in the line, the end excluded: "Edit" is 5 to
      // 9. A changed text needs new offsets.
      lines.push_back(sop::OcrLine{"File Edit View",
                                   platform::Rect{10.25, 20.5 + line * 30, 300, 24},
                                   {{0, 4, {10, 20, 40, 24}}, {5, 9, {60, 20, 40, 24}}, {10, 14, {110, 20, 40, 24}}}});
    }
    (*recognized)[id] = std::move(lines);
    // Latencies cycle through 40 to 56 and 5 to 11, so the samples are neither all equal nor
    // random.
    latency->saved.push_back(40 + i % 17);
    latency->frame.push_back(5 + i % 7);
  }
}

struct Checkpoint {
  // The process id keeps runs at the same time out of each other's folder.
  fs::path folder = fs::temp_directory_path() / ("sop-checkpoint-bench-" + std::to_string(getpid()));
  std::shared_ptr<sop::SopServices> services = std::make_shared<sop::SopServices>();
  sop::SessionShared shared;

  // The id must be set before fill, which hands it to the step builder, and the services before
  // the start time, which is read from their clock.
  Checkpoint() {
    shared.host = std::make_shared<BenchHost>();
    shared.services = services;
    shared.id = "3fa9c0d2-7b1e-4c1d-9a7b-2c3d4e5f6a7b";
    shared.draft_folder = folder;
    shared.start = services->now();
    fill(shared);
  }
  // The overload with an error code keeps a failed removal from throwing out of a destructor,
  // which would end the process.
  ~Checkpoint() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

// Both in one loop, turn about, so the disk's moods fall on both alike; the ratio is of their
// total wall times.
void BM_CheckpointAgainstPlainWrite(benchmark::State& state) {
  Checkpoint checkpoint;
  const fs::path file = checkpoint.folder / "capture.json";
  (void)sop::build_sop_steps(checkpoint.shared, false);
  // An untimed first build has left the file in place; its contents become the bytes of the plain
  // write, so both sides write the same amount.
  const std::string bytes = *vantorix::settings::read_text_file(file);
  std::chrono::nanoseconds checkpoints{0};
  std::chrono::nanoseconds plain_writes{0};
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    auto written = sop::build_sop_steps(checkpoint.shared, false);
    // One reading ends the checkpoint's span and begins the plain write's; errors are looked at
    // only after the last reading, outside both.
    const auto built = std::chrono::steady_clock::now();
    auto plain = sop::write_file_atomic_mkdir(file, bytes);
    const auto ended = std::chrono::steady_clock::now();
    if (!written) state.SkipWithError(written.error().display().c_str());
    if (!plain) state.SkipWithError(plain.error().display().c_str());
    checkpoints += built - started;
    plain_writes += ended - built;
  }
  const auto per_iteration = [&](std::chrono::nanoseconds total) {
    return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
  };
  state.counters["checkpoint_ms"] = per_iteration(checkpoints);
  state.counters["plain_write_ms"] = per_iteration(plain_writes);
  // The iteration count cancels out: totals of 600 ms and 300 ms give 2 however many turns they
  // took. The casts keep the fraction, which integer division would drop.
  state.counters["ratio"] = static_cast<double>(checkpoints.count()) / static_cast<double>(plain_writes.count());
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

// The library picks the iteration count to fill three seconds and may call the function several
// times to find it; each call builds its own Checkpoint and removes the folder at its end.
BENCHMARK(BM_CheckpointAgainstPlainWrite)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
