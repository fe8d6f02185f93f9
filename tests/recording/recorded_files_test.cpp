/*
 * Tests copying a recorded file to the clipboard and saving a copy of it where the user chooses.
 * Both operations first check that the path belongs to the library and then hand over to a fake
 * clipboard or fake dialogs, which keep what they were given and can be told to fail. The two
 * tables cover the texts of the save panel: the filter label and the proposed name.
 */
#include "recording/recorded_files.h"

#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_trash.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantorix::recording {
namespace {

namespace fs = std::filesystem;

TEST(RecordedFiles, SavePanelFilterLabels) {
  // The match is case-sensitive: MP4 in capitals gets the general label, as do unknown and empty
  // extensions.
  const std::pair<const char*, const char*> rows[] = {
      {"gif", "GIF image"}, {"mp4", "MPEG-4 video"}, {"MP4", "File"}, {"webm", "File"}, {"", "File"}};
  for (const auto& [extension, label] : rows) EXPECT_EQ(save_panel_filter_label(extension), label) << extension;
}

TEST(RecordedFiles, ProposedNames) {
  struct Row {
    fs::path source;
    std::optional<std::string> suggested;
    const char* name;
  };
  // The source decides the extension, and image or video endings in the suggestion are stripped
  // repeatedly: "Shot.png.png" for a GIF gives "Shot.gif". A slash or colon becomes a hyphen. No
  // suggestion keeps the source's own name, while an empty one gets the fallback.
  const Row rows[] = {
      {"/l/p/screen.mp4", std::nullopt, "screen.mp4"},
      {"/l/p/exports/demo.gif", "Demo", "Demo.gif"},
      {"/l/p/exports/demo.gif", "Shot.png.png", "Shot.gif"},
      {"/l/p/exports/a.mp4", "a/b: c", "a-b- c.mp4"},
      {"/l/p/exports/a.mp4", "", "Vantorix Screenshot.mp4"},
  };
  for (const Row& row : rows) EXPECT_EQ(proposed_file_name(row.source, row.suggested), row.name) << row.name;
}

class RecordedFilesTest : public ::testing::Test {
 protected:
  RecordedFilesTest() {
    fs::create_directories(root() / "p.vantorix" / "exports");
    fs::create_directories(folder_.path() / "trash");
    test_support::write_file_text(file(), "quick recording");
  }
  fs::path root() const { return folder_.path() / "Vantorix"; }
  // The quotes and spaces check that such a name passes through both operations unchanged.
  fs::path file() const { return root() / "p.vantorix" / "exports" / "My \"Demo\" 1.mp4"; }

  test_support::TemporaryFolder folder_;
  library::Library library_{root(), std::make_shared<platform::fake::FakeTrash>(folder_.path() / "trash")};
  platform::fake::FakeClipboard clipboard_;
  platform::fake::FakeDialogs dialogs_;
};

TEST_F(RecordedFilesTest, CopyPutsTheCheckedFileOnTheClipboard) {
  ASSERT_TRUE(copy_recorded_file(library_, clipboard_, file().string()).has_value());
  ASSERT_EQ(clipboard_.writes().size(), 1u);
  // The clipboard receives the canonical path, not the text passed in.
  EXPECT_EQ(clipboard_.writes()[0], std::vector<fs::path>{fs::canonical(file())});
  clipboard_.fail_next("no clipboard owner");
  EXPECT_EQ(copy_recorded_file(library_, clipboard_, file().string()).error().display(),
            "Could not copy the file: no clipboard owner");
  test_support::write_file_text(folder_.path() / "outside.mp4", "x");
  EXPECT_EQ(copy_recorded_file(library_, clipboard_, (folder_.path() / "outside.mp4").string()).error().display(),
            "Not a Vantorix recording");
  // Still the one write from the start: neither the failed nor the refused copy added another.
  EXPECT_EQ(clipboard_.writes().size(), 1u);
}

TEST_F(RecordedFilesTest, SaveAsCopiesWhereTheUserChose) {
  const fs::path chosen = folder_.path() / "Saved.mp4";
  dialogs_.choose_next(chosen);
  auto saved = save_recorded_file_as(library_, dialogs_, file().string(), "Demo");
  ASSERT_TRUE(saved.has_value()) << saved.error().display();
  EXPECT_EQ(*saved, chosen.string());
  EXPECT_EQ(test_support::read_file_text(chosen), "quick recording");
  const auto panel = dialogs_.save_panels().back();
  EXPECT_EQ(panel.proposed_name, "Demo.mp4");
  ASSERT_EQ(panel.filters.size(), 1u);
  EXPECT_EQ(panel.filters[0].title, "MPEG-4 video");
  EXPECT_EQ(panel.filters[0].extensions, std::vector<std::string>{"mp4"});

  // No choice is queued now, which acts as a cancelled panel: the call succeeds with no path, so
  // cancelling is not an error.
  EXPECT_EQ(save_recorded_file_as(library_, dialogs_, file().string(), std::nullopt).value(), std::nullopt);
  dialogs_.choose_unusable_next("sftp://host/x is not a folder on this computer");
  EXPECT_EQ(save_recorded_file_as(library_, dialogs_, file().string(), std::nullopt).error().display(),
            "Unusable location: sftp://host/x is not a folder on this computer");
  // Counted before the refused call, so the comparison below shows whether it opened another
  // panel.
  const auto panels = dialogs_.save_panels().size();
  EXPECT_EQ(save_recorded_file_as(library_, dialogs_, "/etc/passwd", std::nullopt).error().display(),
            "Not a Vantorix recording");
  EXPECT_EQ(dialogs_.save_panels().size(), panels);  // refused before any panel
}

}  // namespace
}  // namespace vantorix::recording
