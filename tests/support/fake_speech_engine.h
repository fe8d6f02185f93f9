#pragma once

#include "transcription/speech_engine.h"
#include "transcription/transcriber.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::test_support {

using transcription::SpeechEngine;
using transcription::SpeechModel;
using transcription::SpeechRunOptions;
using transcription::SpeechSegment;
using transcription::SpeechState;

// What the next runs of a fake model do: report these percentages, polling the abort callback
// before each and stopping with `aborted_status` when it answers true, then end with `status`
// and these results.
struct ScriptedRun {
  // A run that reports nothing and ends with `status`.
  static ScriptedRun ending_with(int status) {
    ScriptedRun run;
    run.status = status;
    return run;
  }

  std::vector<int> progress;
  // After the progress, waits for the abort callback to answer true (a long recognition).
  bool runs_until_aborted = false;
  int status = 0;
  int aborted_status = -6;
  std::optional<std::string> language = "en";
  std::vector<SpeechSegment> segments;
};

// A speech engine without a model: loads any file that exists (or none at all when told to
// refuse), counts loads, and runs the script. Thread-safe.
class FakeSpeechEngine final : public SpeechEngine {
 public:
  struct Shared {
    std::mutex mutex;
    ScriptedRun script;
    bool refuses_load = false;
    bool refuses_state = false;
    std::vector<std::filesystem::path> loads;
    std::vector<SpeechRunOptions> runs;
    std::vector<std::size_t> sample_counts;
    std::atomic<int> live_models = 0;
  };

  FakeSpeechEngine() : shared_(std::make_shared<Shared>()) {}

  void script(ScriptedRun run) {
    std::lock_guard lock(shared_->mutex);
    shared_->script = std::move(run);
  }
  void refuse_load(bool refuses) {
    std::lock_guard lock(shared_->mutex);
    shared_->refuses_load = refuses;
  }
  void refuse_state(bool refuses) {
    std::lock_guard lock(shared_->mutex);
    shared_->refuses_state = refuses;
  }
  std::vector<std::filesystem::path> loads() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->loads;
  }
  std::size_t run_count() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->runs.size();
  }
  std::optional<SpeechRunOptions> last_run() const {
    std::lock_guard lock(shared_->mutex);
    if (shared_->runs.empty()) return std::nullopt;
    return shared_->runs.back();
  }
  int live_models() const { return shared_->live_models.load(); }

  std::shared_ptr<SpeechModel> load(const std::filesystem::path& path) override;

 private:
  std::shared_ptr<Shared> shared_;
};

// A transcriber's services with only this speech engine.
inline transcription::TranscriberServices speech_only(std::shared_ptr<SpeechEngine> engine) {
  transcription::TranscriberServices services;
  services.speech_engine = std::move(engine);
  return services;
}

}  // namespace vantorix::test_support
