/*
 * Plays a scripted recognition run behind the speech interfaces. The engine hands out models and
 * the models hand out states, all holding the same shared record, so a test steers and observes
 * them through the engine. Each run copies the script at its start, so a new script affects later
 * runs only.
 */
#include "support/fake_speech_engine.h"

#include <chrono>
#include <thread>

namespace vantorix::test_support {
namespace {

constexpr std::int32_t kFakeEndOfText = 50257;

class FakeState final : public SpeechState {
 public:
  explicit FakeState(std::shared_ptr<FakeSpeechEngine::Shared> shared) : shared_(std::move(shared)) {}

  int run(std::span<const float> samples, const SpeechRunOptions& options) override {
    ScriptedRun script;
    {
      // The lock covers only the recording and the copy, so the callbacks below may use the engine
      // without a deadlock. Aborted runs are recorded too.
      std::lock_guard lock(shared_->mutex);
      shared_->runs.push_back(options);
      shared_->sample_counts.push_back(samples.size());
      script = shared_->script;
    }
    for (const int percent : script.progress) {
      // With progress 10 and 50 and an abort at the second poll, only 10 is reported.
      if (options.should_abort && options.should_abort()) return script.aborted_status;
      if (options.on_progress) options.on_progress(percent);
    }
    // Without an abort callback the loop is skipped, as nothing could end it.
    while (script.runs_until_aborted && options.should_abort) {
      if (options.should_abort()) return script.aborted_status;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Catches an abort raised during the last progress report.
    if (options.should_abort && options.should_abort()) return script.aborted_status;
    // Stored even when the status is a failure; an aborted run keeps the earlier results.
    result_ = script;
    return script.status;
  }
  std::optional<std::string> language() const override { return result_.language; }
  std::vector<SpeechSegment> segments() const override { return result_.segments; }

 private:
  std::shared_ptr<FakeSpeechEngine::Shared> shared_;
  ScriptedRun result_;
};

class FakeModel final : public SpeechModel {
 public:
  explicit FakeModel(std::shared_ptr<FakeSpeechEngine::Shared> shared) : shared_(std::move(shared)) {
    ++shared_->live_models;
  }
  ~FakeModel() override { --shared_->live_models; }
  FakeModel(const FakeModel&) = delete;
  FakeModel& operator=(const FakeModel&) = delete;

  std::int32_t end_of_text_token() const override { return kFakeEndOfText; }
  std::unique_ptr<SpeechState> new_state() override {
    std::lock_guard lock(shared_->mutex);
    if (shared_->refuses_state) return nullptr;
    return std::make_unique<FakeState>(shared_);
  }

 private:
  std::shared_ptr<FakeSpeechEngine::Shared> shared_;
};

}  // namespace

std::shared_ptr<SpeechModel> FakeSpeechEngine::load(const std::filesystem::path& path) {
  {
    std::lock_guard lock(shared_->mutex);
    // Recorded before the refusal is checked, so refused loads count as well.
    shared_->loads.push_back(path);
    if (shared_->refuses_load) return nullptr;
  }
  return std::make_shared<FakeModel>(shared_);
}

}  // namespace vantorix::test_support
