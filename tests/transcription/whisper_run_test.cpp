// The recognition run over a scripted speech engine: the kept model, the failure texts, the
// cancel flag and the progress it forwards, and what it makes of segments and tokens.
#include "transcription/whisper_run.h"

#include "support/fake_speech_engine.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantorix::transcription {
namespace {

namespace fs = std::filesystem;
using test_support::FakeSpeechEngine;
using test_support::ScriptedRun;

class WhisperRunTest : public ::testing::Test {
 protected:
  // Derives the path from the id, so "base" maps to base.bin in the test's folder. No such file is
  // made: the scripted engine decides whether a load succeeds.
  common::Result<WhisperOutput> run(std::string_view model_id, const std::atomic<bool>* cancel = nullptr) {
    return run_whisper(transcriber_, WhisperRun{model_id, folder_.path() / (std::string(model_id) + ".bin"), samples_,
                                                cancel, [this](int percent) { progress_.push_back(percent); }});
  }
  // Gives the error text, or a marker that matches none of the expected sentences, so an
  // unexpected success shows up as a readable mismatch.
  std::string failure(std::string_view model_id) {
    auto result = run(model_id);
    return result ? "<success>" : result.error().display();
  }

  test_support::TemporaryFolder folder_;
  std::shared_ptr<FakeSpeechEngine> engine_ = std::make_shared<FakeSpeechEngine>();
  // Must stay below folder_ and engine_: members are initialised in the order of declaration, and
  // this one uses both.
  Transcriber transcriber_ = load_transcriber(folder_.path(), folder_.path(), test_support::speech_only(engine_));
  // Four seconds at 16 kHz, long enough for the scripted segments that end at three, and loud
  // enough not to be taken for silence.
  std::vector<float> samples_ = std::vector<float>(64000, 0.25f);
  std::vector<int> progress_;
};

TEST_F(WhisperRunTest, KeepsTheLoadedModelForTheSameIdAndReplacesItForAnother) {
  ASSERT_TRUE(run("base"));
  ASSERT_TRUE(run("base"));
  // Two runs but one load: the second found the model of the same id in the slot.
  EXPECT_EQ(engine_->loads(), (std::vector<fs::path>{folder_.path() / "base.bin"}));
  ASSERT_TRUE(run("small"));
  EXPECT_EQ(engine_->loads().size(), 2u);
  EXPECT_EQ(engine_->live_models(), 1) << "the replaced model is freed";
  EXPECT_EQ(engine_->run_count(), 3u);
}

TEST_F(WhisperRunTest, NamesWhatStoppedTheRun) {
  // The refusal stays in force until it is switched off, so each step clears its own before the
  // next one.
  engine_->refuse_load(true);
  EXPECT_EQ(failure("base"), "Could not load the transcription model: Failed to create a new whisper context.");
  EXPECT_FALSE(*transcriber_.loaded_model().lock()) << "a failed load leaves the slot empty";
  engine_->refuse_load(false);

  // The explicit length 6 keeps the bytes after the null, where a plain literal would end at
  // "mod". The reported index counts from zero: m, o, d, then the null at 3.
  EXPECT_EQ(run_whisper(transcriber_, WhisperRun{"nul", fs::path(std::string("mod\0el", 6)), samples_, nullptr, {}})
                .error()
                .display(),
            "Could not load the transcription model: A null byte was detected in a user-provided string. Index: 3");

  // Here the load works and making the state fails, which changes the sentence from "load" to
  // "start".
  engine_->refuse_state(true);
  EXPECT_EQ(failure("base"), "Could not start the transcription model: Failed to create a new whisper context.");
  engine_->refuse_state(false);

  samples_.clear();
  EXPECT_EQ(failure("base"), "This video has no audio to transcribe.");
}

TEST_F(WhisperRunTest, TurnsAFailingStatusIntoItsSentence) {
  const std::string advice = " Retry, or choose another model in Settings → Transcription.";
  // Statuses -1, 7 and 8 have sentences of their own and show no number. -7 has its own sentence
  // and shows the number as well, while 3 stands for a status without one and gets the general
  // sentence plus its number.
  const std::vector<std::pair<int, std::string>> cases = {
      {-1, "Transcription failed. The audio could not be prepared for the transcription model." + advice},
      {7, "Transcription failed. The transcription model could not process the audio." + advice},
      {8, "Transcription failed. The transcription model could not turn the audio into text." + advice},
      {-7, "Transcription failed. There was not enough memory to run the transcription model." + advice +
               " (whisper.cpp error -7)"},
      {3, "Transcription failed. The transcription model failed." + advice + " (whisper.cpp error 3)"},
  };
  for (const auto& [status, text] : cases) {
    // Replaces the script for the next run; the kept model stays, so the rounds differ in the
    // status alone.
    engine_->script(ScriptedRun::ending_with(status));
    EXPECT_EQ(failure("base"), text) << status;
  }
}

TEST_F(WhisperRunTest, StopsWhenTheCancelFlagIsSetAndForwardsProgress) {
  std::atomic<bool> cancel = false;
  ScriptedRun reporting;
  reporting.progress = {0, 40, 130};
  engine_->script(reporting);
  ASSERT_TRUE(run("base", &cancel));
  EXPECT_EQ(progress_, (std::vector<int>{0, 40, 130})) << "passed on as reported; the reporter clamps";
  // The options of the latest run, kept by the fake. The thread count depends on the machine, so
  // the test checks the range 1 to 8.
  const auto options = engine_->last_run();
  ASSERT_TRUE(options);
  EXPECT_GE(options->thread_count, 1);
  EXPECT_LE(options->thread_count, 8);

  // The same script succeeded a moment ago, so the flag alone turns this run into a stop. Its text
  // is the bare word, without the failure sentence or the advice.
  cancel = true;
  auto stopped = run("base", &cancel);
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.error().display(), "cancelled");
}

TEST_F(WhisperRunTest, AFailureWithoutTheCancelFlagIsNotAStop) {
  std::atomic<bool> cancel = false;
  // The flag is passed but stays clear, so the outcome must follow the flag and not the mere
  // presence of a failing status.
  engine_->script(ScriptedRun::ending_with(-6));
  EXPECT_NE(run("base", &cancel).error().display(), "cancelled");
}

TEST_F(WhisperRunTest, APoisonedModelSlotMakesTranscriptionUnavailable) {
  try {
    // Throwing while the guard is held poisons the slot as it unwinds. The next run must then
    // report an error instead of using a model that may be half changed.
    auto slot = transcriber_.loaded_model().lock();
    throw std::runtime_error("left mid-load");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(failure("base"), "Transcription is unavailable");
}

TEST_F(WhisperRunTest, BuildsSegmentsAndWordsAndSkipsAnnotations) {
  ScriptedRun script;
  script.language = "de";
  // Start, end, text and tokens, with times in hundredths of a second; the output has
  // milliseconds, so 200 becomes 2000.
  script.segments = {
      {0, 100, " Guten Tag", {{100, 0, 50, " Guten"}, {101, 50, 100, " Tag"}, {50257, 100, 100, "<eot>"}}},
      {100, 200, " [Musik]", {{102, 100, 200, " [Musik]"}}},
      {200, 300, " Danke", {{103, 200, 300, " Danke"}}}};
  engine_->script(script);
  auto output = run("base");
  ASSERT_TRUE(output) << output.error().display();
  EXPECT_EQ(output->language, "de");
  // The leading spaces are trimmed. The bracketed segment is left out without closing the gap, so
  // Danke keeps its start at 2000.
  EXPECT_EQ(output->segments, (std::vector<TimedText>{{0, 1000, "Guten Tag"}, {2000, 3000, "Danke"}}));
  // Guten, Tag and Danke: neither the end token nor the token of the skipped segment becomes a
  // word.
  EXPECT_EQ(output->words.size(), 3u);
  EXPECT_EQ(output->words.back().text, "Danke");
  EXPECT_EQ(output->words.back().start, 2000u) << "audible audio: nothing to move";
}

}  // namespace
}  // namespace vantorix::transcription
