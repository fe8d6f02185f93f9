// The transcriber's settings as start-up loads them, the two settings commands, and which
// catalogue models count as downloaded.
#include "transcription/transcription_settings_commands.h"

#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vantorix::transcription {
namespace {

namespace fs = std::filesystem;
using test_support::read_file_text;
using test_support::write_file_text;

// Every test gets its own empty folder, passed for both folder arguments of the loader, so
// transcription.json and the models folder end up side by side in it.
class TranscriptionSettingsTest : public ::testing::Test {
 protected:
  // Reads the folder afresh on each call, so a second call within a test stands for a restart of
  // the program. The empty last argument supplies no engine, since these tests never run a
  // recognition.
  Transcriber load() { return load_transcriber(folder_.path(), folder_.path(), {}); }
  fs::path models() const { return folder_.path() / "models"; }
  // A file of `size` bytes (sparse, so the big catalogue sizes cost nothing).
  void plant(const fs::path& file, std::uintmax_t size) {
    fs::create_directories(file.parent_path());
    // The file has to exist before resize_file can stretch it, so an empty one is written first.
    write_file_text(file, "");
    fs::resize_file(file, size);
  }
  // The flags come in catalogue order: base, small, large-v3-turbo. {false, true, false} therefore
  // means that small alone is present.
  std::vector<bool> downloaded(Transcriber& transcriber) {
    std::vector<bool> flags;
    for (const auto& entry : list_whisper_models(transcriber).models) flags.push_back(entry.downloaded);
    return flags;
  }

  test_support::TemporaryFolder folder_;
};

TEST_F(TranscriptionSettingsTest, FreshInstallationAnswersTheDefaultsAndTheWholeCatalogue) {
  auto transcriber = load();
  // Comparing the whole text also pins the order of the keys and of the catalogue entries, which a
  // field-by-field check would miss.
  EXPECT_EQ(
      json::to_compact(list_whisper_models(transcriber)),
      R"({"model":"base","autoTranscribe":true,"models":[)"
      R"({"id":"base","label":"Fast","description":"Whisper base. Quick on any computer; good for clear speech.","sizeBytes":147951465,"downloaded":false},)"
      R"({"id":"small","label":"Balanced","description":"Whisper small. More accurate, about three times slower.","sizeBytes":487601967,"downloaded":false},)"
      R"({"id":"large-v3-turbo","label":"Best","description":"Whisper large-v3 turbo (quantized). The most accurate; best on a fast processor.","sizeBytes":574041195,"downloaded":false}]})");
  EXPECT_FALSE(fs::exists(models())) << "the models folder is made by the first download";
}

TEST_F(TranscriptionSettingsTest, StartUpKeepsOnlyAWholeRecordOfAKnownModel) {
  struct Case {
    std::string file;
    std::string model;
    bool auto_transcribe;
  };
  // A record counts whole or not at all: {"model":"small"} lacks autoTranscribe, so its valid
  // model is dropped too and base/true results. An extra key is ignored, and an array is read by
  // position, model first. An unknown model, a repeated key, text after the closing brace or bytes
  // that are not UTF-8 bring back both defaults.
  const std::vector<Case> cases = {
      {R"({"model":"tiny","autoTranscribe":false})", "base", true},
      {R"({"model":"small"})", "base", true},
      {R"({"model":"small","autoTranscribe":false,"extra":1})", "small", false},
      {R"(["large-v3-turbo",false])", "large-v3-turbo", false},
      {R"({"model":"small","model":"small","autoTranscribe":false})", "base", true},
      {R"({"model":"small","autoTranscribe":false} x)", "base", true},
      {"\xff\xfe", "base", true},
  };
  for (const auto& c : cases) {
    // Replaces the previous case's file, and must come before load(), which is where the record is
    // read.
    write_file_text(folder_.path() / "transcription.json", c.file);
    auto transcriber = load();
    const auto settings = current_transcription_settings(transcriber);
    EXPECT_EQ(settings.model, c.model) << c.file;
    EXPECT_EQ(settings.auto_transcribe, c.auto_transcribe) << c.file;
    EXPECT_EQ(read_file_text(folder_.path() / "transcription.json"), c.file) << "never rewritten at start-up";
  }
}

TEST_F(TranscriptionSettingsTest, SavingWritesThePrettyRecordAndAnswersTheNewSettings) {
  auto transcriber = load();
  auto reply = save_transcription_settings(transcriber, {"large-v3-turbo", false});
  ASSERT_TRUE(reply) << reply.error().display();
  EXPECT_EQ(reply->model, "large-v3-turbo");
  EXPECT_FALSE(reply->auto_transcribe);
  EXPECT_EQ(read_file_text(folder_.path() / "transcription.json"),
            "{\n  \"model\": \"large-v3-turbo\",\n  \"autoTranscribe\": false\n}");
  EXPECT_EQ(current_transcription_settings(load()).model, "large-v3-turbo") << "read back at the next start";
}

TEST_F(TranscriptionSettingsTest, SavingRefusesIdsOutsideTheCatalogueByteForByte) {
  auto transcriber = load();
  // Ids are matched without folding case or trimming: "Base" and " base" are refused although
  // "base" is in the catalogue, and the message repeats the id unchanged.
  for (const std::string id : {"Base", " base", "tiny", ""}) {
    auto reply = save_transcription_settings(transcriber, {id, false});
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().display(), "Unknown transcription model " + id);
  }
  // The id is checked before anything is written, so a refusal leaves neither a file nor a change
  // in memory: the request's false has not replaced the default true.
  EXPECT_FALSE(fs::exists(folder_.path() / "transcription.json"));
  EXPECT_TRUE(current_transcription_settings(transcriber).auto_transcribe);
}

TEST_F(TranscriptionSettingsTest, AFailedWriteKeepsTheSettingsInEffect) {
  // The folder makes the later write fail, while load() still succeeds and falls back to the
  // defaults.
  fs::create_directories(folder_.path() / "transcription.json");  // a folder where the file belongs
  auto transcriber = load();
  auto reply = save_transcription_settings(transcriber, {"small", false});
  ASSERT_FALSE(reply);
  EXPECT_TRUE(reply.error().display().starts_with("File error: ")) << reply.error().display();
  EXPECT_EQ(current_transcription_settings(transcriber).model, "base");
}

TEST_F(TranscriptionSettingsTest, APoisonedSettingsLockRefusesTheSaveAfterTheFileAndReadsAsDefaults) {
  auto transcriber = load();
  // Stores small first, so that the base read at the end can be told apart from the last saved
  // value.
  ASSERT_TRUE(save_transcription_settings(transcriber, {"small", false}));
  try {
    // The guard must still be alive when the exception leaves the block: its release during
    // unwinding is what poisons the lock. The catch then lets the test carry on with the poisoned
    // transcriber.
    auto held = transcriber.settings().lock();
    throw std::runtime_error("left mid-change");
  } catch (const std::runtime_error&) {
  }
  auto reply = save_transcription_settings(transcriber, {"large-v3-turbo", true});
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error().display(), "Settings are unavailable");
  // The save writes the file before it takes the lock, so the new choice is on disk although the
  // command reported an error. Memory and file disagree from here on, and reads answer the default
  // base.
  EXPECT_NE(read_file_text(folder_.path() / "transcription.json").find("large-v3-turbo"), std::string::npos);
  EXPECT_EQ(list_whisper_models(transcriber).model, "base");
}

TEST_F(TranscriptionSettingsTest, AModelCountsAsDownloadedExactlyAtItsCatalogueSize) {
  auto transcriber = load();
  // One byte short of the catalogue's 487601967, which is enough to count as missing.
  plant(models() / "ggml-small.bin", 487601966);
  EXPECT_EQ(downloaded(transcriber), (std::vector<bool>{false, false, false}));
  fs::resize_file(models() / "ggml-small.bin", 487601967);
  EXPECT_EQ(downloaded(transcriber), (std::vector<bool>{false, true, false}));

  plant(folder_.path() / "elsewhere" / "base.bin", 147951465);
  // The size compared is that of the link's target. The models folder already exists here, made by
  // the first plant().
  fs::create_symlink(folder_.path() / "elsewhere" / "base.bin", models() / "ggml-base.bin");
  // Has the full catalogue size, so the .part ending of its name is what keeps it from counting.
  plant(models() / "ggml-large-v3-turbo-q5_0.bin.part", 574041195);
  EXPECT_EQ(downloaded(transcriber), (std::vector<bool>{true, true, false})) << "a link counts, a part file never";
}

}  // namespace
}  // namespace vantorix::transcription
