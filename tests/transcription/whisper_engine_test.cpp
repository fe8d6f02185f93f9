// whisper.cpp itself, on a model file made here: the hyper-parameters, mel filters and
// vocabulary of a model without its tensors (no real model can be fetched in tests).
#include "transcription/whisper_engine.h"
#include "transcription/whisper_model_check.h"
#include "transcription/whisper_run.h"

#include "support/fake_speech_engine.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace vantorix::transcription {
namespace {

namespace fs = std::filesystem;

// Copies the four bytes in the machine's own order; on a little-endian machine 5 becomes 05 00 00
// 00.
void put_int(std::string& out, std::int32_t value) { out.append(reinterpret_cast<const char*>(&value), 4); }

// The parts of a model file of the English-only layout with tiny layers; as made, it has no
// tensors, which whisper.cpp loads as an empty model.
struct ModelFile {
  std::int32_t magic = 0x67676d6c;  // "ggml"
  // n_vocab, n_audio_ctx, n_audio_state, n_audio_head, n_audio_layer, n_text_ctx, n_text_state,
  // n_text_head, n_text_layer, n_mels, ftype (1: 16-bit floats, as every published model)
  std::vector<std::int32_t> header = {51864, 1500, 64, 1, 1, 448, 64, 1, 1, 80, 1};
  // Has to equal the header's n_mels, which is also 80. The case with filters of other bands
  // changes this copy alone.
  std::int32_t filter_bands = 80;
  std::int32_t filter_bins = 201;
  // " " must be there: suppressing blanks looks it up.
  std::vector<std::string> words = {"!", "\"", " ", " the", " a"};
  // Raw bytes after the vocabulary: the tensors.
  std::string tensors;
  // The file cut to this many bytes.
  std::size_t kept = std::string::npos;

  // Lays the parts out in the order the reader expects: magic, eleven header numbers, filter
  // shape, filter values, word count, words with their lengths, tensors. With the default shape
  // the first word's length starts at byte 4 + 44 + 8 + 64320 + 4 = 64380; a case that cuts the
  // file at a chosen place depends on this sum.
  std::string bytes() const {
    std::string out;
    put_int(out, magic);
    for (const std::int32_t value : header) put_int(out, value);
    put_int(out, filter_bands);
    put_int(out, filter_bins);
    // Four zero bytes for each filter value. The clamp comes before the conversion to size_t,
    // where a negative product would turn into an enormous length.
    out.append(static_cast<std::size_t>(std::max(0, filter_bands * filter_bins)) * 4, '\0');
    put_int(out, static_cast<std::int32_t>(words.size()));
    for (const auto& word : words) {
      // Words are stored as a length and their bytes, with no terminator.
      put_int(out, static_cast<std::int32_t>(word.size()));
      out += word;
    }
    // The cut comes last, so it can fall inside any part; npos keeps the whole text.
    return (out + tensors).substr(0, kept);
  }
};

// A tensor's header (dimensions, name length, type, extents, name) and `data_bytes` of data.
std::string tensor(const std::vector<std::int32_t>& extents, const std::string& name, std::int32_t type,
                   std::size_t data_bytes) {
  std::string out;
  put_int(out, static_cast<std::int32_t>(extents.size()));
  put_int(out, static_cast<std::int32_t>(name.size()));
  put_int(out, type);
  for (const std::int32_t extent : extents) put_int(out, extent);
  // The data is zeros, and its length is not checked against the extents, so a caller can build a
  // tensor whose shape and data disagree.
  return out + name + std::string(data_bytes, '\0');
}

void write_tensorless_model(const fs::path& file) { test_support::write_file_text(file, ModelFile{}.bytes()); }

// Uses the real engine instead of a scripted one. It is shared because the transcriber in some
// tests is given the same engine that others call directly.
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
  // One second of silence at the 16 kHz that whisper.cpp works with.
  const std::vector<float> second(16000, 0.0f);
  EXPECT_EQ(state->run(second, options), 0) << "whisper_full runs on an empty model";
  EXPECT_TRUE(state->segments().empty()) << "and decodes nothing from it";
}

TEST_F(WhisperEngineTest, RunsTheRecognitionOnceLoadedAndReportsItsProgress) {
  write_tensorless_model(folder_.path() / "ggml-base.bin");
  auto transcriber = load_transcriber(folder_.path(), folder_.path(), test_support::speech_only(engine_));
  const std::vector<float> samples(32000, 0.1f);
  std::vector<int> progress;
  // The second round passes the same id, so it goes through the path where a model is already in
  // the slot.
  for (int run = 0; run < 2; ++run) {
    auto output = run_whisper(transcriber, WhisperRun{"base", folder_.path() / "ggml-base.bin", samples, nullptr,
                                                      [&](int percent) { progress.push_back(percent); }});
    ASSERT_TRUE(output) << output.error().display();
    EXPECT_TRUE(output->segments.empty());
    EXPECT_TRUE(output->words.empty());
  }
  // The percentages of both rounds gather in one list, so this proves that progress was reported,
  // not that each round did so.
  EXPECT_FALSE(progress.empty());
  // The run leaves its model in the transcriber's slot together with its id, which is how a later
  // run can tell whether the model fits.
  auto slot = transcriber.loaded_model().lock();
  ASSERT_TRUE(*slot);
  EXPECT_EQ((*slot)->model_id, "base");
}

TEST_F(WhisperEngineTest, AnAbortRequestStopsTheRunWithAFailingStatus) {
  write_tensorless_model(folder_.path() / "ggml-base.bin");
  // The loaded model is a temporary that is gone after this statement, so the state must itself
  // keep alive whatever it needs for the run.
  auto state = engine_->load(folder_.path() / "ggml-base.bin")->new_state();
  ASSERT_TRUE(state);
  SpeechRunOptions options;
  options.thread_count = 2;
  // Asks for the stop from the very first poll. The test settles for a status other than 0, the
  // value of a successful run, and does not fix which one.
  options.should_abort = [] { return true; };
  EXPECT_NE(state->run(std::vector<float>(16000, 0.0f), options), 0);
}

TEST_F(WhisperEngineTest, AGarbageFileGivesTheLoadSentence) {
  // The first four bytes read as 0x78787878 instead of the expected magic.
  test_support::write_file_text(folder_.path() / "ggml-base.bin", std::string(4096, 'x'));
  auto transcriber = load_transcriber(folder_.path(), folder_.path(), test_support::speech_only(engine_));
  const std::vector<float> samples(16000, 0.1f);
  auto result = run_whisper(transcriber, WhisperRun{"base", folder_.path() / "ggml-base.bin", samples, nullptr, {}});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().display(),
            "Could not load the transcription model: Failed to create a new whisper context.");
  // A path without a file gives an empty result from the engine, just as an unusable file does.
  EXPECT_FALSE(engine_->load(folder_.path() / "missing.bin"));
}

// Files whisper.cpp would trust: some end the process inside it (a tensor of five dimensions
// writes past its shape array, 32-bit float weights fail an assertion in the convolution, a
// vocabulary without " " throws out of the decoder, a short vocabulary size lets the decoder
// write its special tokens' scores past the end). Each is refused before the library sees it.
TEST_F(WhisperEngineTest, RefusesCraftedModelFilesBeforeTheLibraryReadsThem) {
  // A well-formed tensor of 64 × 1500 × 4 = 384000 data bytes. Cases built on it fail because of
  // what they cut off or append, not because of the tensor itself.
  const std::string f32_tensor = tensor({64, 1500}, "encoder.positional_embedding", 0, 64 * 1500 * 4);
  // Each craft function spoils one thing in a fresh, valid ModelFile, so the reason found belongs
  // to that change. Header indexes follow the order listed at the header field: 0 is n_vocab, 10
  // is ftype. The cut header keeps 4 + 7 × 4 = 32 bytes, the magic and seven of eleven numbers;
  // the overlong word list has 51865 entries against a vocabulary of 51864.
  const struct {
    const char* name;
    std::function<void(ModelFile&)> craft;
    // A fragment of the expected message, searched for rather than compared whole. It shows that
    // the intended check refused the file and not an earlier one.
    const char* reason;
  } cases[] = {
      {"other magic", [](ModelFile& m) { m.magic = 0x46554747; }, "it is no speech model"},
      {"header cut short", [](ModelFile& m) { m.kept = 4 + 7 * 4; }, "ends inside its header"},
      {"32-bit float weights", [](ModelFile& m) { m.header[10] = 0; }, "its weights are of a kind"},
      {"unknown weight kind", [](ModelFile& m) { m.header[10] = 4; }, "its weights are of a kind"},
      {"a vocabulary of five", [](ModelFile& m) { m.header[0] = 5; }, "its vocabulary size is not"},
      {"negative width", [](ModelFile& m) { m.header[2] = m.header[6] = -64; }, "layer widths or heads"},
      {"widths that differ", [](ModelFile& m) { m.header[6] = 128; }, "layer widths or heads"},
      {"heads that do not divide the width", [](ModelFile& m) { m.header[3] = 3; }, "layer widths or heads"},
      {"a million layers", [](ModelFile& m) { m.header[4] = 1 << 20; }, "layer counts"},
      {"another audio context", [](ModelFile& m) { m.header[1] = 3000; }, "context sizes"},
      {"filters of other bands", [](ModelFile& m) { m.filter_bands = 128; }, "mel filters do not match"},
      {"no space token",
       [](ModelFile& m) {
         m.words = {"!", " the"};
       },
       "no space token"},
      {"more words than the vocabulary", [](ModelFile& m) { m.words = std::vector<std::string>(51865, " "); },
       "vocabulary size does not match"},
      {"a word longer than the file",
       [](ModelFile& m) { m.words.back() = std::string(600, 'a'), m.kept = 4 * 16 + 80 * 201 * 4 + 100; },
       "ends inside its vocabulary"},
      {"five dimensions",
       [&](ModelFile& m) {
         // Five extents of 1 make one element, and its four data bytes fit, so the number of
         // dimensions is the sole fault.
         m.tensors = tensor({1, 1, 1, 1, 1}, "x", 0, 4);
       },
       "too many dimensions"},
      {"a negative extent",
       [](ModelFile& m) {
         // The product would be -4, which must be refused before it serves as a size.
         m.tensors = tensor({-1, 4}, "x", 0, 0);
       },
       "shape is out of range"},
      {"an extent product past 32 bits",
       [](ModelFile& m) {
         // 65536 × 65536 is 2^32, which wraps to 0 in 32 bits. The tensor carries no data, so a
         // wrapped size would seem to match and the file would pass.
         m.tensors = tensor({65536, 65536}, "x", 0, 0);
       },
       "shape is out of range"},
      {"a type the library dropped", [](ModelFile& m) { m.tensors = tensor({32}, "x", 4, 32); }, "unknown type"},
      {"a type past the last", [](ModelFile& m) { m.tensors = tensor({32}, "x", 1000, 32); }, "unknown type"},
      {"data cut short", [&](ModelFile& m) { m.tensors = f32_tensor.substr(0, f32_tensor.size() - 1); },
       "ends inside a tensor's data"},
      {"a tensor twice", [&](ModelFile& m) { m.tensors = f32_tensor + f32_tensor; }, "appears twice"},
      {"a header cut short", [&](ModelFile& m) { m.tensors = f32_tensor + "\x01\0\0\0"; },
       "ends inside a tensor's header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModelFile model;
    c.craft(model);
    const std::string bytes = model.bytes();
    std::istringstream stream(bytes);
    // Stands in for the library's table of types. Type 0 takes four bytes for one element; the
    // empty answer for other numbers is what makes types 4 and 1000 unknown.
    auto checked = check_whisper_model_file(stream, [](std::int32_t type) -> std::optional<TensorTypeSize> {
      if (type == 0) return TensorTypeSize{1, 4};
      return std::nullopt;
    });
    ASSERT_FALSE(checked);
    EXPECT_NE(checked.error().display().find(c.reason), std::string::npos) << checked.error().display();
    // The same bytes then go through the real engine, which shows that its load applies the check
    // too and answers with an empty result instead of ending the process.
    test_support::write_file_text(folder_.path() / "ggml-base.bin", bytes);
    EXPECT_FALSE(engine_->load(folder_.path() / "ggml-base.bin"));
  }
}

TEST_F(WhisperEngineTest, AcceptsTensorsWhoseDataFitsTheirTypeAndShape) {
  ModelFile model;
  // 64 × 1500 32-bit floats, then 3 × 80 × 64 16-bit floats.
  model.tensors = tensor({64, 1500}, "encoder.positional_embedding", 0, 64 * 1500 * 4) +
                  tensor({3, 80, 64}, "encoder.conv1.weight", 1, 3 * 80 * 64 * 2);
  std::istringstream stream(model.bytes());
  // Knows both types used above, at four and two bytes an element, so the expected data sizes are
  // 384000 and 30720 bytes. A wrong size for the first tensor would also misplace the header of
  // the second.
  auto checked = check_whisper_model_file(stream, [](std::int32_t type) -> std::optional<TensorTypeSize> {
    if (type == 0) return TensorTypeSize{1, 4};
    if (type == 1) return TensorTypeSize{1, 2};
    return std::nullopt;
  });
  // The message is evaluated just when the expectation fails, so error() is not called on a
  // success.
  EXPECT_TRUE(checked) << checked.error().display();
}

}  // namespace
}  // namespace vantorix::transcription
