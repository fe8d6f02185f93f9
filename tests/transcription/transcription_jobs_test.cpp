// Transcription jobs end to end over fakes of the speech engine and the audio conversion: their
// stages and events, the one-at-a-time permit, cancelling, the project's transcript state, and
// the texts of each way a job fails.
#include "transcription/transcription_jobs.h"

#include "library/library_fixture.h"
#include "library/project/project_store.h"
#include "platform/fake/fake_audio_conversion.h"
#include "support/fake_speech_engine.h"
#include "support/file_text.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

namespace vantorix::transcription {
namespace {

namespace fs = std::filesystem;
using library::test::test_id;
using test_support::FakeSpeechEngine;
using test_support::ScriptedRun;

// An event as "stage fraction message", with "-" for what it lacks.
std::string line_of(const TranscriptionProgress& event) {
  std::string line = event.stage;
  // Rounding to whole percent keeps the expected lines free of floating-point digits: 0.5 prints
  // as 50%.
  line += event.fraction ? " " + std::to_string(static_cast<int>(std::lround(*event.fraction * 100))) + "%" : " -";
  line += " " + event.message.value_or("-");
  return line;
}

// The real job code runs here, with the engine and the audio conversion replaced by fakes. Jobs
// run on the two pools and report through the runtime's callback into events_. The tests wait on
// changed_ and then compare the collected events, the project file and the transcript on disk.
class TranscriptionJobsTest : public library::test::LibraryFixture, public ::testing::Test {
 protected:
  TranscriptionJobsTest() {
    fs::create_directories(models_);
    test_support::write_file_text(models_ / "ggml-base.bin", "");
    // The file is extended to this length without the test writing its bytes. With its name and
    // size it passes for an installed Fast model although its content is all zeros, so a job does
    // not check the digest again. transcriber_ was loaded before this body ran, so the model has
    // to be looked for when a job needs it.
    fs::resize_file(models_ / "ggml-base.bin", 147951465);
    ScriptedRun script;
    // The 130 lies outside the range on purpose: it must be reported as 100%.
    script.progress = {0, 50, 130};
    script.segments = {{0, 100, " Hello world", {{100, 0, 50, " Hello"}, {101, 50, 100, " world"}}}};
    engine_->script(script);
  }
  ~TranscriptionJobsTest() override {
    // Both pools must finish before any member is destroyed. mutex_, changed_ and events_ are
    // declared after the pools and so are destroyed before them, and a job still running would
    // report its event into destroyed objects.
    tasks_.join();
    blocking_.join();
  }

  JobRuntime runtime() {
    // Each call builds a new runtime, but all of them use the one transcriber_. That is how a
    // second request can find the job queued by the first.
    return JobRuntime{&library(), transcriber_, [this](std::function<void()> work) { boost::asio::post(tasks_, work); },
                      [this](std::function<void()> work) { boost::asio::post(blocking_, work); },
                      [this](const TranscriptionProgress& event) {
                        // Events arrive on pool threads while the test thread reads the list, so
                        // every access to events_ needs this lock.
                        std::lock_guard lock(mutex_);
                        events_.push_back(event);
                        changed_.notify_all();
                      }};
  }

  // A ready recording whose screen.mp4 holds `samples`.
  std::string ready_project(int n, std::vector<float> samples = std::vector<float>(32000, 0.3f)) {
    auto project = library::test::minimal_project(test_id(n));
    project.files.screen = "screen.mp4";
    put_project(project);
    // The fake finds audio by file name, and the projects here all use screen.mp4, so new samples
    // replace those of earlier projects. A job must have ended before the next project is given
    // different audio.
    conversion_->set_audio("screen.mp4", std::move(samples));
    return project.id;
  }

  // The project's events once its job has ended.
  std::vector<std::string> events_until_end(const std::string& id) {
    std::unique_lock lock(mutex_);
    // The whole list is searched, not just its last entry, because events of other projects may
    // lie between. The 60 seconds are only a limit for a job that hangs; the wait ends as soon as
    // the final event arrives.
    const bool ended = changed_.wait_for(lock, std::chrono::seconds(60), [&] {
      for (const auto& event : events_) {
        if (event.project_id == id && (event.stage == kStageDone || event.stage == kStageError)) return true;
      }
      return false;
    });
    EXPECT_TRUE(ended) << id << " did not end";
    std::vector<std::string> lines;
    for (const auto& event : events_) {
      if (event.project_id == id) lines.push_back(line_of(event));
    }
    return lines;
  }
  std::string final_event(const std::string& id) { return events_until_end(id).back(); }

  // The project is read from disk again, so the tests see what the job saved and not a copy in
  // memory.
  library::Project project(const std::string& id) { return *library::read_project_file(library(), id); }

  // load_transcriber is given the parent of this folder and finds the models in the "models"
  // folder below it.
  fs::path models_ = home().data_home() / "models-base" / "models";
  std::shared_ptr<FakeSpeechEngine> engine_ = std::make_shared<FakeSpeechEngine>();
  std::shared_ptr<platform::fake::FakeAudioConversion> conversion_ =
      std::make_shared<platform::fake::FakeAudioConversion>();
  // The fakes are shared with the transcriber, so a test can change their script after loading.
  // The address lies under .invalid, a domain reserved so that it does not resolve, and a job that
  // tried to download would fail.
  Transcriber transcriber_ = load_transcriber(home().data_home(), models_.parent_path(),
                                              {engine_, conversion_, nullptr, "https://models.invalid"});

  // With two threads in each pool, jobs could overlap if nothing else kept them apart, which gives
  // the one-at-a-time tests their meaning.
  boost::asio::thread_pool tasks_{2};
  boost::asio::thread_pool blocking_{2};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<TranscriptionProgress> events_;
};

TEST_F(TranscriptionJobsTest, RunsThroughEveryStageAndWritesTheTranscriptAndItsState) {
  const auto id = ready_project(1);
  auto queued = queue_transcription(runtime(), id);
  ASSERT_TRUE(queued) << queued.error().display();
  // The returned project already carries the pending state, before the job has run.
  EXPECT_EQ(queued->transcript->status, "pending");
  EXPECT_EQ(queued->transcript->engine, "whisper-base");
  // The first transcribing line comes with a message while the model loads. The three after it are
  // the scripted 0, 50 and 130, the last held at 100%.
  EXPECT_EQ(events_until_end(id), (std::vector<std::string>{
                                      "queued - -",
                                      "model 0% Preparing the Fast model",
                                      "audio - Reading the audio",
                                      "transcribing 0% Loading the model",
                                      "transcribing 0% -",
                                      "transcribing 50% -",
                                      "transcribing 100% -",
                                      "done 100% -",
                                  }));
  const auto state = project(id).transcript;
  ASSERT_TRUE(state);
  EXPECT_EQ(state->status, "done");
  EXPECT_EQ(state->word_count, 2u);
  EXPECT_EQ(state->language, "en");
  const auto file = test_support::read_file_text(folder_of(id) / "transcript.json");
  // The 32,000 samples at 16 kHz last 2 seconds, hence 2000 ms.
  EXPECT_NE(file.find(R"("engine":"whisper-base","language":"en","wordTiming":"word","durationMs":2000,)"),
            std::string::npos)
      << "the audio's length when the project has none: " << file;
}

TEST_F(TranscriptionJobsTest, RefusesProjectsThatAreNotReadyAndWritesNothing) {
  auto recording = library::test::minimal_project(test_id(1));
  recording.status = "recording";
  put_project(recording);
  const auto before = project_json(recording.id);
  auto queued = queue_transcription(runtime(), recording.id);
  ASSERT_FALSE(queued);
  EXPECT_EQ(queued.error().display(), "This video is not ready yet");
  // The whole stored text is compared, so the refusal may not touch any field of the project.
  EXPECT_EQ(project_json(recording.id), before);
  EXPECT_EQ(queue_transcription(runtime(), test_id(5)).error().display(), "This project no longer exists");
}

TEST_F(TranscriptionJobsTest, WaitsForThePermitAndQueuesAProjectOnlyOnce) {
  common::OnePermit::Permit held;
  // While the test holds the one permit, a queued job cannot go beyond its "queued" event.
  transcriber_.job_permit().acquire([&](common::OnePermit::Permit permit) { held = std::move(permit); });
  const auto id = ready_project(1);
  auto first = queue_transcription(runtime(), id);
  ASSERT_TRUE(first);
  // The second request for the same project answers with the waiting job's state and starts no job
  // of its own. The run count at the end confirms it.
  auto second = queue_transcription(runtime(), id);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->transcript, first->transcript) << "the waiting job's state, unchanged";
  held.reset();
  EXPECT_EQ(final_event(id), "done 100% -");
  EXPECT_EQ(engine_->run_count(), 1u);
}

TEST_F(TranscriptionJobsTest, RunsQueuedJobsOneAfterAnother) {
  const std::vector<std::string> ids = {ready_project(1), ready_project(2), ready_project(3)};
  // All three are queued before the test waits for any, so the later ones have to wait for the
  // permit.
  for (const auto& id : ids) ASSERT_TRUE(queue_transcription(runtime(), id));
  for (const auto& id : ids) EXPECT_EQ(final_event(id), "done 100% -");
  std::lock_guard lock(mutex_);
  std::string running;  // the project between its "model" event and its last recognition event
  for (const auto& event : events_) {
    if (event.stage == kStageModel) {
      EXPECT_TRUE(running.empty()) << event.project_id << " started while " << running << " ran";
      running = event.project_id;
    }
    // The mark is cleared at 100% and not at "done", so the test does not demand that "done" is
    // reported before the next job starts. Comparing with exactly 1.0 works because the scripted
    // 130 is held at that value.
    if (event.stage == kStageTranscribing && event.fraction == 1.0) running.clear();
  }
}

TEST_F(TranscriptionJobsTest, ACancelledQueuedJobStopsBeforeItsModel) {
  common::OnePermit::Permit held;
  transcriber_.job_permit().acquire([&](common::OnePermit::Permit permit) { held = std::move(permit); });
  auto stored = library::test::minimal_project(test_id(1));
  stored.files.screen = "screen.mp4";
  // The earlier transcript's 812 words must stay visible while the new job waits, and be reset to
  // 0 once it ends in an error.
  stored.transcript = library::TranscriptState{"done", "whisper-base", "en", std::nullopt, 812, 1, {}};
  put_project(stored);
  ASSERT_EQ(queue_transcription(runtime(), stored.id)->transcript->word_count, 812u) << "kept while pending";
  // The cancel comes while the job is still waiting for the permit. Once the permit is released,
  // the job ends without a model, audio or transcribing event.
  cancel_transcription(transcriber_, stored.id);
  cancel_transcription(transcriber_, test_id(7));  // no job: nothing happens
  held.reset();
  EXPECT_EQ(events_until_end(stored.id),
            (std::vector<std::string>{"queued - -", "error - Transcription was stopped."}));
  const auto state = project(stored.id).transcript;
  EXPECT_EQ(state->status, "error");
  EXPECT_EQ(state->error, "Transcription was stopped.");
  EXPECT_EQ(state->word_count, 0u);
  // The events alone would not reveal a load that was never reported, so the engine's own record
  // is checked too.
  EXPECT_TRUE(engine_->loads().empty());
}

TEST_F(TranscriptionJobsTest, AStopDuringTheRunEndsTheJobAndKeepsTheEarlierTranscript) {
  const auto id = ready_project(1);
  // This is no valid transcript and need not be, since only the bytes are compared after the stop.
  test_support::write_file_text(folder_of(id) / "transcript.json", "earlier");
  ScriptedRun endless;
  endless.progress = {5};
  // The scripted run does not end by itself, so only the cancel below can finish this job.
  endless.runs_until_aborted = true;
  engine_->script(endless);
  ASSERT_TRUE(queue_transcription(runtime(), id));
  {
    // The inner block releases mutex_ before the cancel, because the job needs it to report its
    // last event. The wait also accepts the event sent while the model loads, so the stop may
    // arrive just before the run begins or during it. Either way the outcome must be the same.
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(60),
                      [&] { return !events_.empty() && events_.back().stage == kStageTranscribing; });
  }
  cancel_transcription(transcriber_, id);
  EXPECT_EQ(final_event(id), "error - Transcription was stopped.");
  EXPECT_EQ(test_support::read_file_text(folder_of(id) / "transcript.json"), "earlier");
}

TEST_F(TranscriptionJobsTest, RefusesAudioThatIsTooShortOrSilent) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::string name;
    std::vector<float> samples;
    std::string final_event;
  };
  // 4,000 samples are a quarter of a second at 16 kHz and just long enough, while 3,999 are
  // refused however loud they are. A single sample of 0.001 makes the audio audible, so the check
  // goes by the loudest sample and not by an average, and the limit itself counts as sound.
  std::vector<float> one_audible(4000, 0.0009f);
  one_audible[3999] = 0.001f;
  // Values that are not finite must not count as sound. An infinite sample would otherwise pass
  // any loudness check.
  std::vector<float> not_finite(4000, nan);
  not_finite[1] = inf;
  const std::string silent =
      "error - This video's audio is silent, so there is nothing to transcribe. Check that the microphone was on while "
      "recording.";
  const std::vector<Case> cases = {
      {"3,999 samples", std::vector<float>(3999, 0.5f), "error - This video has no audio to transcribe."},
      {"4,000 quiet samples", std::vector<float>(4000, 0.0009f), silent},
      {"one audible sample", one_audible, "done 100% -"},
      {"NaN and infinite samples", not_finite, silent},
  };
  int n = 1;
  for (const auto& c : cases) {
    const auto id = ready_project(n++, c.samples);
    ASSERT_TRUE(queue_transcription(runtime(), id));
    EXPECT_EQ(final_event(id), c.final_event) << c.name;
  }
}

TEST_F(TranscriptionJobsTest, NamesEachLaterFailure) {
  struct Case {
    std::string name;
    // This runs after the job is queued but before it gets the permit, so the failure meets a job
    // that was accepted. Deleting the project before queueing would be refused at once instead.
    std::function<void(const std::string& id)> arrange;
    std::string final_event;
  };
  const std::vector<Case> cases = {
      {"no speech", [&](const std::string&) { engine_->script(ScriptedRun::ending_with(0)); },
       "error - No speech was found in this video."},
      {"a failing run", [&](const std::string&) { engine_->script(ScriptedRun::ending_with(-7)); },
       "error - Transcription failed. There was not enough memory to run the transcription model. Retry, or choose "
       "another model in Settings → Transcription. (whisper.cpp error -7)"},
      {"a failed conversion", [&](const std::string&) { conversion_->fail_conversions("broken stream"); },
       "error - Could not convert the audio: broken stream"},
      {"the project deleted while waiting", [&](const std::string& id) { fs::remove_all(folder_of(id)); },
       "error - This project no longer exists"},
  };
  int n = 1;
  for (const auto& c : cases) {
    common::OnePermit::Permit held;
    transcriber_.job_permit().acquire([&](common::OnePermit::Permit permit) { held = std::move(permit); });
    const auto id = ready_project(n++);
    ASSERT_TRUE(queue_transcription(runtime(), id));
    c.arrange(id);
    // Releasing the permit has to come after arrange, or the job could run past the point where it
    // should fail.
    held.reset();
    EXPECT_EQ(final_event(id), c.final_event) << c.name;
    // The conversion failure would otherwise carry over into the next case.
    conversion_->fail_conversions(std::nullopt);
  }
}

TEST_F(TranscriptionJobsTest, AutoTranscribeQueuesOnlyWhatTheCoreCanDoAtOnce) {
  struct Case {
    std::string name;
    std::function<void(library::Project&)> change;
    // A case that does not queue is still a successful answer with the value false, not an error.
    bool queues;
  };
  // An earlier error is not retried by itself, so the automatic path does not fail over and over
  // on the same video.
  const std::vector<Case> cases = {
      {"a ready recording", [](library::Project&) {}, true},
      {"an earlier error",
       [](library::Project& p) { p.transcript = library::TranscriptState{"error", {}, {}, "x", 0, 1, {}}; }, false},
      {"not ready", [](library::Project& p) { p.status = "importing"; }, false},
      {"only WebM", [](library::Project& p) { p.files.screen = "screen.webm"; }, false},
  };
  // The loop stores its projects directly and not through ready_project, so the audio has to be
  // set up here.
  conversion_->set_audio("screen.mp4", std::vector<float>(32000, 0.3f));
  int n = 1;
  for (const auto& c : cases) {
    auto stored = library::test::minimal_project(test_id(n++));
    stored.files.screen = "screen.mp4";
    // The change comes after the defaults, so a case can replace screen.mp4 with the WebM file.
    c.change(stored);
    put_project(stored);
    auto answer = auto_transcribe(runtime(), stored.id);
    ASSERT_TRUE(answer) << c.name;
    EXPECT_EQ(*answer, c.queues) << c.name;
    if (c.queues) {
      EXPECT_EQ(project(stored.id).transcript->status, "pending") << c.name;
      // Waiting for the end keeps this job from overlapping with the following cases and with the
      // removal of the model below.
      EXPECT_EQ(final_event(stored.id), "done 100% -") << c.name;
    }
  }
  // With the model file gone, the same kind of ready project that was queued in the first case
  // must now be left alone.
  fs::remove(models_ / "ggml-base.bin");
  const auto id = ready_project(9);
  EXPECT_FALSE(*auto_transcribe(runtime(), id)) << "never downloads a model";
  *transcriber_.settings().lock() = settings::TranscriptionSettings{"base", false};
  EXPECT_FALSE(*auto_transcribe(runtime(), ready_project(10)));
}

}  // namespace
}  // namespace vantorix::transcription
