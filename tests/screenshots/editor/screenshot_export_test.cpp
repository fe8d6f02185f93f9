/*
 * Tests how a screenshot is exported: first the cleaning of a typed name, then the write itself
 * through a fixture. The fixture's save() hands its arguments to export_screenshot together with a
 * fake dialog, and the tests look for the file under a temporary home. Without the panel the file
 * lands on that Desktop, or in the home folder if there is none. With the panel, the answer queued
 * in the fake beforehand decides the outcome.
 */
#include "screenshots/editor/screenshot_export.h"

#include "platform/fake/fake_dialogs.h"
#include "support/file_text.h"
#include "support/png_bytes.h"
#include "support/temporary_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vantorix::screenshots {
namespace {

namespace fs = std::filesystem;
using test_support::read_file_text;

// The length is given because the fifth byte is NUL; built from the literal alone, the string
// would stop after four bytes.
const std::string kJpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10);

TEST(ScreenshotExportNames, AreCleanedOfWhatNoFileNameShouldHold) {
  struct Case {
    const char* name;
    std::string typed;
    ExportFormat format;
    std::string file_name;
  };
  // Each row ends in the chosen format's ending, and at most one lower-case picture ending is
  // removed before that: Report.jpeg.png loses .png and gains .jpg, while Plan.JPG keeps its own.
  // A name with nothing left after trimming falls back to the default. The 120-character limit
  // applies before the ending, so the longest result here has 124.
  const Case cases[] = {
      {"leading spaces and dot, upper-case ending kept", "  .Shot.PNG", ExportFormat::Png, "Shot.PNG.png"},
      {"separators", "a/b:c", ExportFormat::Png, "a-b-c.png"},
      {"empty", "", ExportFormat::Png, "Vantorix Screenshot.png"},
      {"only dots", " ... ", ExportFormat::Jpeg, "Vantorix Screenshot.jpg"},
      {"one picture ending removed, once", "Report.jpeg.png", ExportFormat::Jpeg, "Report.jpeg.jpg"},
      {"the ending in upper case stays", "Plan.JPG", ExportFormat::Jpeg, "Plan.JPG.jpg"},
      {"letters of other scripts", "Überblick 報告 (2)", ExportFormat::Png, "Überblick 報告 (2).png"},
      {"a NUL and controls", std::string("a\0b\tc", 5), ExportFormat::Png, "a-b-c.png"},
      {"cut after 120 characters", std::string(130, 'x'), ExportFormat::Png, std::string(120, 'x') + ".png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(export_file_name(c.typed, c.format), c.file_name);
  }
  EXPECT_EQ(export_format("jpeg"), ExportFormat::Jpeg);
  for (const char* other : {"jpg", "JPEG", "png", ""}) EXPECT_EQ(export_format(other), ExportFormat::Png) << other;
}

class ScreenshotExport : public ::testing::Test {
 protected:
  // The members below are initialised before this body runs, so desktop_ already holds its path.
  ScreenshotExport() { fs::create_directories(desktop_); }

  common::Result<std::optional<std::string>> save(std::string name, ExportFormat format, std::string_view bytes,
                                                  bool asks_where = false) {
    return export_screenshot(dialogs_,
                             {.name = std::move(name),
                              .format = format,
                              .asks_where = asks_where,
                              .bytes = bytes,
                              .panel_folder = screenshots_});
  }

  // Must stay above the two paths: members are initialised in declaration order, and both call
  // home_.
  test_support::TemporaryHome home_;
  const fs::path desktop_ = home_.home() / "Desktop";
  const fs::path screenshots_ = home_.home() / "Vantorix" / "Screenshots";
  platform::fake::FakeDialogs dialogs_;
  const std::string png_ = test_support::png_bytes(4, 3);
};

TEST_F(ScreenshotExport, WithoutThePanelANewFileOnTheDesktopNeverReplacesAnother) {
  auto first = save("", ExportFormat::Png, png_);
  auto second = save("", ExportFormat::Png, png_);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(**first, (desktop_ / "Vantorix Screenshot.png").string());
  EXPECT_EQ(**second, (desktop_ / "Vantorix Screenshot 2.png").string());
  auto jpeg = save("Plan", ExportFormat::Jpeg, kJpeg);
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(read_file_text(desktop_ / "Plan.jpg"), kJpeg);
  EXPECT_TRUE(dialogs_.save_panels().empty());
}

TEST_F(ScreenshotExport, WhenEveryNameIsTakenItFailsInsteadOfReplacingOne) {
  test_support::write_file_text(desktop_ / "Full.png", "first");
  // Full.png and Full 2 to Full 9999 take 9999 names in all, enough for the search to give up with
  // an error.
  for (int n = 2; n <= 9999; ++n) test_support::write_file_text(desktop_ / ("Full " + std::to_string(n) + ".png"), "");
  auto refused = save("Full", ExportFormat::Png, png_);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "There is no free name for the screenshot on the Desktop");
  EXPECT_EQ(read_file_text(desktop_ / "Full.png"), "first");
}

TEST_F(ScreenshotExport, WithoutADesktopFolderTheHomeFolderTakesTheFile) {
  // fs::remove deletes only an empty folder, which the Desktop still is here.
  fs::remove(desktop_);
  auto saved = save("Shot", ExportFormat::Png, png_);
  ASSERT_TRUE(saved);
  EXPECT_EQ(**saved, (home_.home() / "Shot.png").string());
}

TEST_F(ScreenshotExport, BodiesNotOfTheChosenFormatAreRefusedBeforeAnyPanel) {
  struct Case {
    ExportFormat format;
    std::string bytes;
  };
  // Each format gets the other's bytes and then a beginning that is too short: two bytes for JPEG,
  // seven of the eight signature bytes for PNG.
  const Case cases[] = {{ExportFormat::Png, kJpeg},
                        {ExportFormat::Jpeg, png_},
                        {ExportFormat::Jpeg, "\xFF\xD8"},
                        {ExportFormat::Png, png_.substr(0, 7)}};
  for (const Case& c : cases) {
    // Asking for the panel here is what lets the empty panel list below prove that the bytes are
    // checked first.
    auto refused = save("x", c.format, c.bytes, true);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().display(), "The exported image is not the chosen format");
  }
  EXPECT_TRUE(dialogs_.save_panels().empty());
  EXPECT_TRUE(fs::is_empty(desktop_));
}

TEST_F(ScreenshotExport, ThePanelOffersTheNameAndTypeAndWritesWhereTheUserChose) {
  const fs::path chosen = home_.home() / "Pictures" / "mine.jpg";
  fs::create_directories(chosen.parent_path());
  // Answers the next save panel only; the second save below has nothing queued and counts as
  // cancelled.
  dialogs_.choose_next(chosen);
  auto saved = save("Board: Q3", ExportFormat::Jpeg, kJpeg, true);
  ASSERT_TRUE(saved);
  EXPECT_EQ(**saved, chosen.string());
  EXPECT_EQ(read_file_text(chosen), kJpeg);
  const auto panels = dialogs_.save_panels();
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].proposed_name, "Board- Q3.jpg");
  EXPECT_EQ(panels[0].start_folder, screenshots_) << "the panel starts beside the screenshot";
  ASSERT_EQ(panels[0].filters.size(), 1u);
  EXPECT_EQ(panels[0].filters[0].title, "JPEG image");
  EXPECT_EQ(panels[0].filters[0].extensions, (std::vector<std::string>{"jpg", "jpeg"}));

  auto cancelled = save("Board", ExportFormat::Png, png_, true);
  ASSERT_TRUE(cancelled);
  // Cancelling is a success without a path, so a caller must test the optional as well as the
  // Result.
  EXPECT_EQ(*cancelled, std::nullopt);
  EXPECT_EQ(dialogs_.save_panels().back().filters[0].title, "PNG image");

  dialogs_.choose_unusable_next("a remote place");
  auto unusable = save("Board", ExportFormat::Png, png_, true);
  ASSERT_FALSE(unusable);
  EXPECT_EQ(unusable.error().display(), "Unusable location: a remote place");
  EXPECT_TRUE(fs::is_empty(desktop_));
}

}  // namespace
}  // namespace vantorix::screenshots
