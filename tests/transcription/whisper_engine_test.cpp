// whisper.cpp itself, on a model file made here: the hyper-parameters, mel filters and
// vocabulary of a model without its tensors (no real model can be fetched in tests).
#include "transcription/whisper_engine.h"
#include "transcription/whisper_run.h"

#include "support/fake_speech_engine.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace vantorix::transcription {
namespace {

namespace fs = std::filesystem;

void put_int(std::ofstream& out, std::int32_t value) { out.write(reinterpret_cast<const char*>(&value), 4); }

// A model file of the English-only layout with tiny layers and no tensors, which whisper.cpp
// loads as an empty model.
void write_tensorless_model(const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  put_int(out, 0x67676d6c);  // "ggml"
  // n_vocab, n_audio_ctx, n_audio_state, n_audio_head, n_audio_layer, n_text_ctx, n_text_state,
  // n_text_head, n_text_layer, n_mels, ftype (1: 16-bit floats, as every published model)
  for (const std::int32_t value : {51864, 1500, 64, 1, 1, 448, 64, 1, 1, 80, 1}) put_int(out, value);
  put_int(out, 80);  // mel filters: n_mel, n_fft, then the values
  put_int(out, 201);
  const std::vector<float> filters(80 * 201, 0.0f);
  out.write(reinterpret_cast<const char*>(filters.data()), static_cast<std::streamsize>(filters.size() * 4));
  // " " must be there: suppressing blanks looks it up.
  const std::vector<std::string> words = {"!", "\"", " ", " the", " a"};
  put_int(out, static_cast<std::int32_t>(words.size()));
  for (const auto& word : words) {
    put_int(out, static_cast<std::int32_t>(word.size()));
    out.write(word.data(), static_cast<std::streamsize>(word.size()));
  }
}

class WhisperEngineTest : public ::testing::Test {
 protected:
  test_support::TemporaryFolder folder_;
  std::shared_ptr<WhisperEngine> engine_ = std::make_shared<WhisperEngine>();
};

TEST_F(WhisperEngineTest, LoadsAModelFileAndMakesAStateForARun) {
  write_tensorless_model(folder_.path() / "ggml-base.bin");
  auto model = engine_->load(folder_.path() / "ggml-base.bin");
  ASSERT_TRUE(model);
  EXPECT_EQ(model->end_of_text_token(), 50256) << "the English-only vocabulary's end of text";
  auto state = model->new_state();
  ASSERT_TRUE(state);

  std::vector<int> progress;
  SpeechRunOptions options;
  options.thread_count = 2;
  options.on_progress = [&](int percent) { progress.push_back(percent); };
  options.should_abort = [] { return false; };
  const std::vector<float> second(16000, 0.0f);
  EXPECT_EQ(state->run(second, options), 0) << "whisper_full runs on an empty model";
  EXPECT_TRUE(state->segments().empty()) << "and decodes nothing from it";
}

TEST_F(WhisperEngineTest, RunsTheRecognitionOnceLoadedAndReportsItsProgress) {
  write_tensorless_model(folder_.path() / "ggml-base.bin");
  auto transcriber = load_transcriber(folder_.path(), folder_.path(), test_support::speech_only(engine_));
  const std::vector<float> samples(32000, 0.1f);
  std::vector<int> progress;
  for (int run = 0; run < 2; ++run) {
    auto output = run_whisper(transcriber, WhisperRun{"base", folder_.path() / "ggml-base.bin", samples, nullptr,
                                                      [&](int percent) { progress.push_back(percent); }});
    ASSERT_TRUE(output) << output.error().display();
    EXPECT_TRUE(output->segments.empty());
    EXPECT_TRUE(output->words.empty());
  }
  EXPECT_FALSE(progress.empty());
  auto slot = transcriber.loaded_model().lock();
  ASSERT_TRUE(*slot);
  EXPECT_EQ((*slot)->model_id, "base");
}

TEST_F(WhisperEngineTest, AnAbortRequestStopsTheRunWithAFailingStatus) {
  write_tensorless_model(folder_.path() / "ggml-base.bin");
  auto state = engine_->load(folder_.path() / "ggml-base.bin")->new_state();
  ASSERT_TRUE(state);
  SpeechRunOptions options;
  options.thread_count = 2;
  options.should_abort = [] { return true; };
  EXPECT_NE(state->run(std::vector<float>(16000, 0.0f), options), 0);
}

TEST_F(WhisperEngineTest, AGarbageFileGivesTheLoadSentence) {
  test_support::write_file_text(folder_.path() / "ggml-base.bin", std::string(4096, 'x'));
  auto transcriber = load_transcriber(folder_.path(), folder_.path(), test_support::speech_only(engine_));
  const std::vector<float> samples(16000, 0.1f);
  auto result = run_whisper(transcriber, WhisperRun{"base", folder_.path() / "ggml-base.bin", samples, nullptr, {}});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().display(),
            "Could not load the transcription model: Failed to create a new whisper context.");
  EXPECT_FALSE(engine_->load(folder_.path() / "missing.bin"));
}

}  // namespace
}  // namespace vantorix::transcription
