/*
 * Tests text recognition for pictures named by path and for pictures sent as raw bytes, with a
 * fake recognizer that records the bytes it is given. The fixture lays out a library with its
 * screenshot folder, plus a folder outside it, and manages both roots in canonical form. The path
 * tests show which files may be read once links and dots are resolved; the recorded calls show
 * whether a picture got as far as the recognizer.
 */
#include "app/commands/text_recognition_commands.h"

#include "library/project/library.h"
#include "platform/fake/fake_image_recognizer.h"
#include "platform/fake/fake_trash.h"
#include "screenshots/ocr/text_recognition.h"
#include "screenshots/screenshot_dir.h"

#include "support/command_harness.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace vantorix::app::commands {
namespace {

namespace fs = std::filesystem;
using test_support::CommandHarness;
using test_support::write_file_text;

class TextRecognitionCommands : public ::testing::Test {
 protected:
  // The folders are created first because fs::canonical fails on a path that does not exist.
  TextRecognitionCommands() {
    fs::create_directories(library_root_ / "Screenshots");
    fs::create_directories(outside_);
    // The folders as the start-up gives them: canonical.
    harness_.states().manage(screenshots::ScreenshotDir{fs::canonical(library_root_ / "Screenshots")});
    harness_.states().manage(
        library::Library(fs::canonical(library_root_), std::make_shared<platform::fake::FakeTrash>(folder_.path())));
    harness_.states().manage(screenshots::TextRecognition{recognizer_});
    platform::Recognition seen;
    seen.text = {platform::TextObservation{platform::TextReading{"Seen", 0.5f, {}}, {0, 0, 1, 1}}};
    // Queues the same answer eight times, which is more than a single test here uses, so a test
    // need not script its own.
    for (int i = 0; i < 8; ++i) recognizer_->answer_next(seen);
  }

  // A picture of 64 MiB is read whole and handed over, which takes its time in a sanitizer build.
  std::string recognize(const fs::path& path) {
    // The path is put between the quotes without escaping, so paths used here must hold no quotes
    // or backslashes.
    return CommandHarness::marked_text(
        harness_.call("recognize_text", R"({"path":")" + path.string() + R"("})", "main", std::chrono::seconds(60)));
  }

  test_support::TemporaryFolder folder_;
  // Built from folder_, as is outside_, so both must stay declared after it.
  const fs::path library_root_ = folder_.path() / "Vantorix";
  const fs::path outside_ = folder_.path() / "elsewhere";
  std::shared_ptr<platform::fake::FakeImageRecognizer> recognizer_ =
      std::make_shared<platform::fake::FakeImageRecognizer>();
  CommandHarness harness_{text_recognition_commands()};
};

// The full reply for the scripted answer. The confidence 0.5 is exact in binary, so it prints
// without rounding digits.
constexpr std::string_view kSeen =
    R"({"text":"Seen","lines":[{"text":"Seen","confidence":0.5,"box":{"x":0.0,"y":0.0,"width":1.0,"height":1.0}}],)"
    R"("barcodes":[],"width":null,"height":null})";

TEST_F(TextRecognitionCommands, ReadPicturesOfTheScreenshotFolderAndTheLibrary) {
  write_file_text(library_root_ / "Screenshots" / "shot.png", "screenshot bytes");
  fs::create_directories(library_root_ / "sops" / "draft" / "assets");
  write_file_text(library_root_ / "sops" / "draft" / "assets" / "step.png", "step bytes");
  EXPECT_EQ(recognize(library_root_ / "Screenshots" / "shot.png"), kSeen);
  // A path with "." and ".." is taken as it resolves.
  EXPECT_EQ(recognize(library_root_ / "Screenshots" / ".." / "sops" / "draft" / "." / "assets" / "step.png"), kSeen);
  // Holds the bytes handed over, in call order, which shows that the right file was read and not
  // merely that some answer came back.
  const auto calls = recognizer_->calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "screenshot bytes");
  EXPECT_EQ(calls[1], "step bytes");
}

TEST_F(TextRecognitionCommands, RefuseWhatLiesOutsideOrIsGone) {
  write_file_text(outside_ / "secret.png", "secret");
  write_file_text(library_root_ / "Screenshots" / "gone.png", "gone");
  fs::remove(library_root_ / "Screenshots" / "gone.png");
  // Two ways out through links: a linked file in the library and, below, a linked folder among the
  // screenshots. Both names lie inside, but their targets do not, so the check has to use the
  // resolved path.
  fs::create_symlink(outside_ / "secret.png", library_root_ / "linked.png");
  fs::create_symlink(outside_, library_root_ / "Screenshots" / "linked folder");
  // A folder named like the library with more letters lies outside it.
  fs::create_directories(folder_.path() / "Vantorix2");
  write_file_text(folder_.path() / "Vantorix2" / "x.png", "x");
  // A folder with a picture's name. It lies inside the library, so it passes the check on location
  // and fails when it is read, with the system's own error text.
  fs::create_directories(library_root_ / "folder.png");

  const std::string outside = "!Vantorix can only read text in its own screenshots and library";
  EXPECT_EQ(recognize(outside_ / "secret.png"), outside);
  EXPECT_EQ(recognize(library_root_ / "linked.png"), outside);
  EXPECT_EQ(recognize(library_root_ / "Screenshots" / "linked folder" / "secret.png"), outside);
  EXPECT_EQ(recognize(library_root_ / ".." / "elsewhere" / "secret.png"), outside);
  EXPECT_EQ(recognize(folder_.path() / "Vantorix2" / "x.png"), outside);
  EXPECT_EQ(recognize(library_root_ / "Screenshots" / "gone.png"), "!That image no longer exists");
  // An empty path resolves to nothing and is answered like a missing file, not like one outside.
  EXPECT_EQ(recognize(""), "!That image no longer exists");
  EXPECT_EQ(recognize(library_root_ / "folder.png"), "!File error: Is a directory");
  // Holds for the whole list above: none of the refused paths reached the recognizer.
  EXPECT_TRUE(recognizer_->calls().empty());
}

TEST_F(TextRecognitionCommands, RefuseFilesOverSixtyFourMebibytesWithoutReadingThemWhole) {
  const fs::path big = library_root_ / "Screenshots" / "big.png";
  write_file_text(big, "");
  // Resizing sets the length without the test writing the content. 64 shifted left by 20 is
  // 67108864 bytes, and one more is refused.
  fs::resize_file(big, (std::uintmax_t{64} << 20) + 1);
  EXPECT_EQ(recognize(big), "!The image is too large to read text in");
  // Exactly 64 MiB is still accepted, so the limit is inclusive.
  fs::resize_file(big, std::uintmax_t{64} << 20);
  EXPECT_EQ(recognize(big), kSeen);
}

TEST_F(TextRecognitionCommands, ReadRawBodiesAndRefuseJsonOnes) {
  // The picture is the request body itself, so no path is involved and the folder check does not
  // apply.
  EXPECT_EQ(CommandHarness::marked_text(harness_.call_raw("recognize_text_bytes", {}, "picture bytes")), kSeen);
  EXPECT_EQ(CommandHarness::marked_text(harness_.call_raw("recognize_text_bytes", {}, "")), "!The image is empty");
  // A JSON body is refused by its kind, even though it has a field called bytes.
  EXPECT_EQ(CommandHarness::marked_text(harness_.call("recognize_text_bytes", R"({"bytes":"x"})")),
            "!Send the image as raw bytes");
  // A single recorded call: the empty body and the JSON body were turned away before the
  // recognizer.
  EXPECT_EQ(recognizer_->calls(), std::vector<std::string>{"picture bytes"});
}

}  // namespace
}  // namespace vantorix::app::commands
