/*
 * Tests what happens to text read from a screen area: which part goes to the clipboard, how tall
 * the toast is, and how the temporary picture file is handled. capture_and_recognize_area takes
 * the capture and the recognition as callables, so lambdas stand in for both and record what they
 * saw. The picture is written, read back, deleted and only then recognised. A separate sweep
 * removes leftover regular files with the same name prefix.
 */
#include "screenshots/ocr/text_capture.h"

#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vantorix::screenshots {
namespace {

namespace fs = std::filesystem;
using settings::Barcode;
using settings::TextRecognitionResult;

TextRecognitionResult with(std::string text, std::size_t codes) {
  TextRecognitionResult result;
  result.text = std::move(text);
  // Numbered payloads let a test tell which code was picked.
  for (std::size_t i = 0; i < codes; ++i) result.barcodes.push_back(Barcode{"code " + std::to_string(i), "QR", {}});
  return result;
}

TEST(TextCapture, CopiesTheTextElseTheFirstPayloadElseNothing) {
  const auto text = clipboard_content(with("  Total 12 \n", 2));
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->text, "  Total 12 \n");
  EXPECT_EQ(text->kind, "text");
  // The ideographic space counts as blank too, so the text gives way to the first code.
  const auto code = clipboard_content(with(" \t\u3000", 2));
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(code->text, "code 0");
  EXPECT_EQ(code->kind, "barcode");
  EXPECT_FALSE(clipboard_content(with("\u00A0", 0)).has_value());
}

TEST(TextCapture, SizesTheToastForWhatItShows) {
  struct Case {
    std::string name;
    TextCapture outcome;
    double height;
  };
  // The first six heights are 72, plus 60 for copied text and 56 for each code up to three: two
  // codes give 72 + 60 + 112 = 244, five give 72 + 60 + 168 = 300. Blank text counts as none.
  // Nothing found and a failure have heights of their own, 96 and 116.
  const std::vector<Case> cases = {
      {"copied text", {with("Hello", 0), "text", std::nullopt}, 132},
      {"copied text and two codes", {with("Hello", 2), "text", std::nullopt}, 244},
      {"copied text and five codes", {with("Hello", 5), "text", std::nullopt}, 300},
      {"text the clipboard refused", {with("Hello", 0), std::nullopt, std::nullopt}, 72},
      {"one copied code", {with("", 1), "barcode", std::nullopt}, 128},
      {"codes the clipboard refused", {with(" ", 4), std::nullopt, std::nullopt}, 240},
      {"nothing found", {with("  ", 0), std::nullopt, std::nullopt}, 96},
      {"a failure", {std::nullopt, std::nullopt, "The screenshot failed: gone"}, 116},
  };
  for (const Case& c : cases) EXPECT_EQ(text_toast_height(c.outcome), c.height) << c.name;
}

class TextCaptureFiles : public ::testing::Test {
 protected:
  fs::path folder() const { return folder_.path(); }
  std::vector<std::string> names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder())) names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted before they are compared; upper case
    // comes first.
    std::sort(names.begin(), names.end());
    return names;
  }

  test_support::TemporaryFolder folder_;
};

TEST_F(TextCaptureFiles, ReadTheCaptureBackAndDeleteItBeforeRecognitionWhateverHappens) {
  const fs::path path = text_capture_path(folder());
  const std::string name = path.filename().string();
  EXPECT_TRUE(name.starts_with("text-capture-"));
  EXPECT_TRUE(name.ends_with(".png"));
  // The prefix, 36 characters as in a hyphenated UUID, and the ending.
  EXPECT_EQ(name.size(), 13u + 36u + 4u);
  EXPECT_NE(text_capture_path(folder()), path);

  const auto write_png = [](const fs::path& at) -> common::Result<void> {
    test_support::write_file_text(at, "png bytes");
    return {};
  };
  std::vector<std::string> seen;
  auto result = capture_and_recognize_area(write_png, path, [&](std::string_view bytes) {
    seen.emplace_back(bytes);
    // Looks for the file while recognition runs, which shows that it was read and deleted
    // beforehand.
    seen.push_back(fs::exists(path) ? "file still there" : "file gone");
    return common::Result<TextRecognitionResult>(with("read", 0));
  });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->text, "read");
  EXPECT_EQ(seen, (std::vector<std::string>{"png bytes", "file gone"}));

  // A capture that wrote part of its file and failed leaves nothing either.
  const auto half_written = [](const fs::path& at) -> common::Result<void> {
    test_support::write_file_text(at, "half");
    return common::AppError::message("The screenshot failed: the display went away");
  };
  bool recognised = false;
  auto failed = capture_and_recognize_area(half_written, path, [&](std::string_view) {
    recognised = true;
    return common::Result<TextRecognitionResult>(TextRecognitionResult{});
  });
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().display(), "The screenshot failed: the display went away");
  EXPECT_FALSE(recognised);
  EXPECT_TRUE(names().empty());

  // A capture that claims success without a file is a file error.
  auto missing = capture_and_recognize_area(
      [](const fs::path&) -> common::Result<void> { return {}; }, path,
      [](std::string_view) { return common::Result<TextRecognitionResult>(TextRecognitionResult{}); });
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().display().starts_with("File error: "));
}

TEST_F(TextCaptureFiles, StrayCapturesAreRemovedAtStartUpAndNothingElse) {
  test_support::write_file_text(folder() / "text-capture-0f8fad5b-d9cb-469f-a165-70867728950e.png", "secret");
  // This one has no .png ending: the prefix alone marks a regular file for removal.
  test_support::write_file_text(folder() / "text-capture-partial", "secret");
  test_support::write_file_text(folder() / "Vantorix Screenshot.png", "kept");
  test_support::write_file_text(folder() / "elsewhere.png", "kept");
  fs::create_directories(folder() / "text-capture-folder");
  // A link with the prefix is neither removed nor followed, so both it and its target
  // elsewhere.png stay.
  fs::create_symlink(folder() / "elsewhere.png", folder() / "text-capture-link.png");
  remove_stray_text_captures(folder());
  EXPECT_EQ(names(), (std::vector<std::string>{"Vantorix Screenshot.png", "elsewhere.png", "text-capture-folder",
                                               "text-capture-link.png"}));
  // A folder that does not exist must be tolerated; an exception here would fail the test.
  remove_stray_text_captures(folder() / "missing");
}

}  // namespace
}  // namespace vantorix::screenshots
