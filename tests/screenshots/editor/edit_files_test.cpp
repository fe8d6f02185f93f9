/*
 * Checks how an edited screenshot is stored beside its companion files: the picture as captured,
 * the annotations document and the share record. Saving an edit replaces the picture, keeps the
 * captured one the first time and drops the share record; the document is written and read
 * separately. The tests look at the real files after each call, after refused input and failed
 * renames too, to see that what was there before is still whole.
 */
#include "screenshots/editor/edit_files.h"

#include "screenshots/files/companion_files.h"
#include "screenshots/files/screenshot_path.h"
#include "support/file_text.h"
#include "support/png_bytes.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vantorix::screenshots {
namespace {

namespace fs = std::filesystem;

using test_support::read_file_text;
using test_support::write_file_text;

// Each test starts with one captured picture of 100 by 80 in its own folder and no companion
// files.
class ScreenshotEditFiles : public ::testing::Test {
 protected:
  // The members are already built when this body runs, so the paths and the picture's bytes are
  // ready to use.
  ScreenshotEditFiles() {
    fs::create_directories(folder_);
    write_file_text(shot_, captured_);
  }

  // Puts the ending in place of the picture's extension: for Shot.png the annotations are
  // Shot.annotations.json and the original is Shot.original.png.
  fs::path companion(std::string_view ending) const { return screenshot_sidecar_path(shot_, ending); }

  test_support::TemporaryFolder root_;
  // canonical() needs a path that exists, so it is applied to the temporary root and not to the
  // folder below it, which the constructor creates later. The members here depend on each other in
  // this order.
  const fs::path folder_ = fs::canonical(root_.path()) / "Screenshots";
  const fs::path shot_ = folder_ / "Shot.png";
  const std::string captured_ = test_support::png_bytes(100, 80);
};

// Without a kept original, the screenshot's own path is given as the one to edit. Storing no
// document where there is none succeeds and creates no file.
TEST_F(ScreenshotEditFiles, ANeverEditedScreenshotOpensItselfWithoutADocument) {
  EXPECT_EQ(read_screenshot_edit(shot_), (ScreenshotEdit{shot_.string(), std::nullopt}));
  EXPECT_TRUE(write_screenshot_document(shot_, std::nullopt));
  EXPECT_FALSE(fs::exists(companion(kAnnotationsEnding)));
}

// The first edit moves the reported original from the picture to its companion file. The second
// must not refresh that file, or the 60 by 40 edit would replace the captured picture. Width and
// height in the result come from the PNG passed in.
TEST_F(ScreenshotEditFiles, TheFirstOriginalIsKeptOverEveryLaterEdit) {
  const std::string first = test_support::png_bytes(60, 40);
  const std::string second = test_support::png_bytes(30, 20);
  auto saved = write_screenshot_edit(shot_, first);
  ASSERT_TRUE(saved) << saved.error().display();
  EXPECT_EQ(*saved, (SavedScreenshot{shot_.string(), "Shot.png", 60, 40}));
  saved = write_screenshot_edit(shot_, second);
  ASSERT_TRUE(saved) << saved.error().display();
  EXPECT_EQ(saved->width, 30u);
  EXPECT_EQ(read_file_text(companion(kOriginalEnding)), captured_);
  EXPECT_EQ(read_file_text(shot_), second);
  EXPECT_EQ(read_screenshot_edit(shot_).original, companion(kOriginalEnding).string());
}

TEST_F(ScreenshotEditFiles, AnEditDropsTheShareRecordWhoseLinkShowsTheOldPicture) {
  write_file_text(companion(kShareEnding), R"({"shareUrl":"https://vantorix.example/s/1","uploadedAt":1})");
  ASSERT_TRUE(write_screenshot_edit(shot_, test_support::png_bytes(10, 10)));
  EXPECT_FALSE(fs::exists(companion(kShareEnding)));
}

// The body is checked before a file is touched, so the share record survives too. The cuts fall
// inside the 8-byte PNG signature (7 bytes) and just after the first chunk's length field (12
// bytes), before its type and the picture's size.
TEST_F(ScreenshotEditFiles, BodiesThatAreNoWholePngHeaderChangeNoFile) {
  write_file_text(companion(kShareEnding), "{}");
  for (const std::string& body : {std::string("{\"a\":1}"), captured_.substr(0, 7), captured_.substr(0, 12)}) {
    auto refused = write_screenshot_edit(shot_, body);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().display() == "The edited screenshot is not a PNG" ||
                refused.error().display().starts_with("Unreadable PNG: "))
        << refused.error().display();
  }
  EXPECT_EQ(read_file_text(shot_), captured_);
  EXPECT_FALSE(fs::exists(companion(kOriginalEnding)));
  EXPECT_TRUE(fs::exists(companion(kShareEnding)));
}

// The text is parsed to check it but stored as it came, spaces included. The limit counts bytes:
// two quotes and the limit less two letters fit exactly. The added space is still valid JSON, so
// that case is refused for its size alone.
TEST_F(ScreenshotEditFiles, DocumentsAreKeptAsWrittenUpToTheLimit) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // empty: kept as written
  };
  // A JSON string of exactly the limit, and one byte more.
  const std::string at_limit = "\"" + std::string(kDocumentLimitBytes - 2, 'a') + "\"";
  const Case cases[] = {
      {"an object", R"({ "version": 1, "annotations": [] })", ""},
      {"an array", "[1, 2]", ""},
      {"a bare number", "42", ""},
      {"exactly 8 MiB", at_limit, ""},
      {"one byte over", at_limit + " ", "The annotations are too large to keep"},
      {"an unfinished object", R"({"version": 1)", "Project data error: "},
      {"no JSON", "version 1", "Project data error: "},
      {"nested past the reader's limit", std::string(10000, '[') + std::string(10000, ']'), "Project data error: "},
  };
  const std::string kept_before = R"({"version":1})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written again for each case, so a refused text is compared with this document and not with
    // what the case before stored.
    ASSERT_TRUE(write_screenshot_document(shot_, kept_before));
    auto written = write_screenshot_document(shot_, c.text);
    if (c.error.empty()) {
      ASSERT_TRUE(written) << written.error().display();
      EXPECT_EQ(read_screenshot_edit(shot_).document, c.text);
    } else {
      ASSERT_FALSE(written);
      EXPECT_TRUE(written.error().display().starts_with(c.error)) << written.error().display();
      EXPECT_EQ(read_screenshot_edit(shot_).document, kept_before);
    }
  }
}

// Reading gives no document instead of an error for a file one byte over the limit, for a byte
// 0xFF, which does not occur in UTF-8, and for a folder standing at the file's name.
TEST_F(ScreenshotEditFiles, StoredDocumentsThatCannotBeUsedReadAsNone) {
  for (const std::string& stored : {std::string(kDocumentLimitBytes + 1, ' '), std::string("{\"a\":\"\xff\"}")}) {
    write_file_text(companion(kAnnotationsEnding), stored);
    EXPECT_EQ(read_screenshot_edit(shot_).document, std::nullopt);
  }
  fs::remove(companion(kAnnotationsEnding));
  fs::create_directory(companion(kAnnotationsEnding));
  EXPECT_EQ(read_screenshot_edit(shot_).document, std::nullopt);
}

TEST_F(ScreenshotEditFiles, LinksPlantedAtTemporaryOrCompanionNamesAreNeverWrittenThrough) {
  const fs::path outside = root_.path() / "outside.txt";
  write_file_text(outside, "keep me");
  // The names a fixed temporary file would take, and the original's own name.
  fs::create_symlink(outside, folder_ / "Shot.tmp-write");
  fs::create_symlink(outside, folder_ / "Shot.annotations.tmp-write");
  // This link already takes the original's name. The edit succeeds and leaves the link as it is,
  // without copying the captured picture through it into the outside file.
  fs::create_symlink(outside, companion(kOriginalEnding));
  ASSERT_TRUE(write_screenshot_document(shot_, "[]"));
  ASSERT_TRUE(write_screenshot_edit(shot_, test_support::png_bytes(5, 5)));
  EXPECT_EQ(read_file_text(outside), "keep me");
  EXPECT_EQ(read_file_text(companion(kAnnotationsEnding)), "[]");
  EXPECT_TRUE(fs::is_symlink(companion(kOriginalEnding)));
}

// The failed document write must not disturb the edit made before it: picture and original keep
// their bytes.
TEST_F(ScreenshotEditFiles, AWriteStoppedAtItsRenameLeavesTheFilesWholeAndNoTemporaryFile) {
  ASSERT_TRUE(write_screenshot_edit(shot_, test_support::png_bytes(60, 40)));
  const std::string edited = read_file_text(shot_);
  // A folder that is not empty cannot be replaced by a file: the rename fails.
  fs::create_directories(companion(kAnnotationsEnding) / "inside");
  auto refused = write_screenshot_document(shot_, R"({"version":1})");
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().display().starts_with("File error: ")) << refused.error().display();
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before the comparison. A
  // temporary file left behind would show up as a fourth name.
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Shot.annotations.json", "Shot.original.png", "Shot.png"}));
  EXPECT_EQ(read_file_text(shot_), edited);
  EXPECT_EQ(read_file_text(companion(kOriginalEnding)), captured_);
}

}  // namespace
}  // namespace vantorix::screenshots
