/*
 * Tests what can be done with a folder of screenshots: listing, renaming, deleting, copying to the
 * clipboard and saving elsewhere. Each test puts real files in a folder under a temporary root,
 * while fakes stand in for the Trash, the clipboard and the save dialog; they record what was
 * asked of them and can be told beforehand how to answer the next request. Companion files, which
 * share a screenshot's stem, add facts to its listing and must move along when it is renamed or
 * deleted. Refusals are checked by their sentences.
 */
#include "screenshots/files/screenshot_entry.h"

#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_trash.h"
#include "screenshots/files/screenshot_path.h"
#include "screenshots/folder/rename_screenshot.h"
#include "screenshots/folder/screenshot_actions.h"
#include "support/file_text.h"
#include "support/png_fixtures.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::screenshots {
namespace {

namespace fs = std::filesystem;
using test_support::write_file_text;

// The screenshot folder and the Trash are siblings under one root, so tests can put files just
// outside the folder and count the root's entries to see that nothing escaped.
class ScreenshotFolderTest : public ::testing::Test {
 protected:
  // The path check answers canonical paths, and a temporary folder may itself lie behind a link.
  // With a canonical folder, the expected paths can be built by plain joining.
  ScreenshotFolderTest() : folder(fs::canonical(root.path()) / "Screenshots"), trash(root.path() / "Trash") {
    fs::create_directories(folder);
    fs::create_directories(root.path() / "Trash");
  }

  fs::path png(const std::string& name, std::uint32_t width = 4, std::uint32_t height = 3) {
    const fs::path file = folder / name;
    test_support::write_bytes(file, test_support::plain_png(width, height, 3, 7));
    return file;
  }

  std::vector<std::string> listed_names() {
    std::vector<std::string> names;
    for (const auto& entry : list_screenshots(folder)) names.push_back(entry.file_name);
    return names;
  }

  // Folds both outcomes into one string, with "!" before an error's sentence, so that one
  // comparison covers either. No title used here starts with "!", so the two cannot be confused.
  std::string rename(const fs::path& path, std::string_view title) {
    auto renamed = rename_screenshot(folder, path.string(), title);
    return renamed ? renamed->file_name : "!" + renamed.error().display();
  }

  // Must stay the first member: folder and trash are initialised from its path, and members are
  // built in the order of their declaration.
  test_support::TemporaryFolder root;
  fs::path folder;
  platform::fake::FakeTrash trash;
  platform::fake::FakeClipboard clipboard;
  platform::fake::FakeDialogs dialogs;
};

TEST_F(ScreenshotFolderTest, TheListingShowsScreenshotsAloneWithTheirCompanionsFacts) {
  png("a.png", 40, 30);
  png("a.original.png");
  write_file_text(folder / "a.annotations.json", "{}");
  write_file_text(folder / "a.share.json", R"({"shareUrl":"https://x.test/s/abc","uploadedAt":5})");
  // This file and the next three are each left out for a different reason: a name starting with
  // "text-capture", a leading dot, an ending in capitals, and being a folder.
  png("text-capture-1.png");
  png(".b.png");
  png("c.PNG");
  fs::create_directories(folder / "d.png");
  const auto entries = list_screenshots(folder);
  ASSERT_EQ(entries.size(), 1u);
  const settings::ScreenshotEntry& a = entries[0];
  EXPECT_EQ(a.file_name, "a.png");
  EXPECT_EQ(a.title, "a");
  EXPECT_EQ(a.path, (folder / "a.png").string());
  EXPECT_EQ(a.width, 40u);
  EXPECT_EQ(a.height, 30u);
  EXPECT_EQ(a.size_bytes, fs::file_size(folder / "a.png"));
  EXPECT_TRUE(a.edited);
  EXPECT_EQ(a.share_url, "https://x.test/s/abc");
  // Only a lower bound, as the time differs on every run.
  EXPECT_GT(a.created_at, 1600000000000u);
}

TEST_F(ScreenshotFolderTest, UnreadableFilesListWithZerosAndNoShareLink) {
  write_file_text(folder / "empty.png", "");
  png("b.png");
  write_file_text(folder / "b.share.json", "{not json");
  png("c.png");
  write_file_text(folder / "c.share.json", R"({"shareUrl":"https://x.test/s/1"})");  // no uploadedAt
  // One bad file must not stop the listing or cost the others their entries. empty.png is picked
  // out by name, so the order of the entries does not matter.
  for (const auto& entry : list_screenshots(folder)) {
    EXPECT_EQ(entry.share_url, std::nullopt) << entry.file_name;
    if (entry.file_name == "empty.png") {
      EXPECT_EQ(entry.width, 0u);
      EXPECT_EQ(entry.size_bytes, 0u);
    }
  }
  EXPECT_TRUE(list_screenshots(folder / "missing").empty());
}

TEST_F(ScreenshotFolderTest, PathsFromTheInterfaceMustResolveInsideTheFolder) {
  test_support::TemporaryFolder outside;
  write_file_text(outside.path() / "x.png", "x");
  fs::create_symlink(outside.path() / "x.png", folder / "link.png");
  // Its path begins with the same characters as the real folder's, so a plain comparison of string
  // beginnings would let y.png in.
  fs::create_directories(root.path() / "Screenshots-other");
  write_file_text(root.path() / "Screenshots-other" / "y.png", "y");
  png("ok.png");
  struct Case {
    std::string path;
    std::string expected;
  };
  // Each path is judged by where it resolves: the dot-dot row comes back in its plain form, while
  // the link lies in the folder but leads out and is refused. The last row gives its length, 8,
  // because a string made from the literal alone would end at the NUL.
  const std::vector<Case> cases = {
      {(folder / "ok.png").string(), (folder / "ok.png").string()},
      {(folder / ".." / "Screenshots" / "ok.png").string(), (folder / "ok.png").string()},
      {(folder / "link.png").string(), "!Not a Vantorix screenshot"},
      {(root.path() / "Screenshots-other" / "y.png").string(), "!Not a Vantorix screenshot"},
      {folder.string(), "!Not a Vantorix screenshot"},
      {(folder / "gone.png").string(), "!That screenshot no longer exists"},
      {"", "!That screenshot no longer exists"},
      {std::string("ok.png\0x", 8), "!That screenshot no longer exists"},
  };
  for (const auto& c : cases) {
    auto checked = check_screenshot_path(folder, c.path);
    EXPECT_EQ(checked ? checked->string() : "!" + checked.error().display(), c.expected) << c.path;
  }
  // The screenshot named here exists, so the answer shows that a missing folder has its own
  // sentence.
  auto no_folder = check_screenshot_path(root.path() / "nowhere", (folder / "ok.png").string());
  ASSERT_FALSE(no_folder);
  EXPECT_EQ(no_folder.error().display(), "The screenshot folder is missing");
}

TEST_F(ScreenshotFolderTest, RenamingTakesTheTitleAsAFileName) {
  const fs::path report = png("report.png");
  // Only the case changes. On a file system that ignores case the new name already leads to this
  // very file, which must not count as taken.
  EXPECT_EQ(rename(report, "  Report  "), "Report.png");
  EXPECT_EQ(rename(folder / "Report.png", "Report.png"), "Report.png");  // the same name: nothing moves
  // "x.original.png" would be a companion's name, and the screenshot would vanish from the
  // listing. A new capture gets a number in this case; a rename is refused.
  EXPECT_EQ(rename(folder / "Report.png", "x.original"), "!Choose a different name");
  // Unlike sanitize_file_name, which gives a blank title the default name, a rename refuses it.
  EXPECT_EQ(rename(folder / "Report.png", "   "), "!Enter a name");
  EXPECT_EQ(rename(folder / "Report.png", "a/b"), "a-b.png");
  png("taken.png");
  EXPECT_EQ(rename(folder / "a-b.png", "taken"), "!A screenshot with that name already exists");
  EXPECT_TRUE(fs::exists(folder / "a-b.png"));
}

TEST_F(ScreenshotFolderTest, ARenameNeverHidesTheScreenshotOrMovesItOut) {
  // Titles made only of dots are refused, although sanitize_file_name would turn ".." into
  // "--.png". In "../escaped" both leading dots and the slash become dashes, hence three of them.
  const struct {
    std::string_view title;
    std::string outcome;
  } rows[] = {
      {".hidden", "-hidden.png"},
      {"..", "!Enter a name"},
      {".", "!Enter a name"},
      {" ... ", "!Enter a name"},
      {"../escaped", "---escaped.png"},
      {"/tmp/outside", "-tmp-outside.png"},
      {"text-capture-1", "!Choose a different name"},
  };
  for (const auto& row : rows) {
    const fs::path shot = png("shot.png");
    const std::string outcome = rename(shot, row.title);
    EXPECT_EQ(outcome, row.outcome) << row.title;
    // The screenshot stays in the folder's list under its old name or the new one, and alone.
    const std::string listed = outcome.starts_with("!") ? "shot.png" : outcome;
    EXPECT_EQ(listed_names(), std::vector<std::string>{listed}) << row.title;
    // Counts the raw entries too, since a file the listing leaves out would go unnoticed above.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << row.title;
    // The next row writes shot.png afresh and expects to find it alone.
    fs::remove(folder / listed);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(root.path()), fs::directory_iterator()), 2);  // the folder, the trash
}

TEST_F(ScreenshotFolderTest, CompanionsFollowTheScreenshotAndComeBackWhenOneCannot) {
  const fs::path a = png("a.png");
  png("a.original.png");
  write_file_text(folder / "a.share.json", R"({"shareUrl":"https://x.test/s/1","uploadedAt":1})");
  ASSERT_EQ(rename(a, "b"), "b.png");
  EXPECT_TRUE(fs::exists(folder / "b.original.png"));
  EXPECT_TRUE(fs::exists(folder / "b.share.json"));
  EXPECT_FALSE(fs::exists(folder / "a.original.png"));

  // A companion name already in use stops the rename; nothing is replaced and all goes back.
  write_file_text(folder / "c.share.json", "someone else's");
  // No c.png exists, so c.share.json alone causes this refusal.
  EXPECT_EQ(rename(folder / "b.png", "c"), "!A screenshot with that name already exists");
  EXPECT_EQ(test_support::read_file_text(folder / "c.share.json"), "someone else's");
  EXPECT_TRUE(fs::exists(folder / "b.png"));
  EXPECT_TRUE(fs::exists(folder / "b.original.png"));
  EXPECT_TRUE(fs::exists(folder / "b.share.json"));
  EXPECT_FALSE(fs::exists(folder / "c.png"));
  // The original may have been moved before the clash with the share file was met, so it must not
  // be left under the new stem.
  EXPECT_FALSE(fs::exists(folder / "c.original.png"));
}

TEST_F(ScreenshotFolderTest, DeletingMovesCompanionsThenTheScreenshotToTheTrash) {
  const fs::path a = png("a.png");
  write_file_text(folder / "a.annotations.json", "{}");
  ASSERT_TRUE(delete_screenshot(folder, trash, a.string()));
  // The order counts as well: the companion goes first, the screenshot last.
  EXPECT_EQ(trash.requested(), (std::vector<fs::path>{folder / "a.annotations.json", a}));
  EXPECT_FALSE(fs::exists(a));

  test_support::TemporaryFolder outside;
  write_file_text(outside.path() / "z.png", "z");
  const auto refused = delete_screenshot(folder, trash, (outside.path() / "z.png").string());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "Not a Vantorix screenshot");
  // Still the two requests from before: the refused path never reached the Trash.
  EXPECT_EQ(trash.requested().size(), 2u);

  const fs::path b = png("b.png");
  // b.png has no companions, so the failure falls on the screenshot itself.
  trash.fail_next("the Trash is full");
  const auto failed = delete_screenshot(folder, trash, b.string());
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().display(), "Could not move the screenshot to the Trash: the Trash is full");
}

TEST_F(ScreenshotFolderTest, CopyingPutsThePictureOnTheClipboard) {
  const fs::path a = png("a.png", 5, 2);
  ASSERT_TRUE(copy_screenshot(folder, clipboard, a.string()));
  ASSERT_EQ(clipboard.images().size(), 1u);
  EXPECT_EQ(clipboard.images()[0].width, 5u);
  EXPECT_EQ(clipboard.images()[0].rgba[0], 7);

  write_file_text(folder / "fake.png", "not an image");
  // Only a header that claims 100000 by 100000 pixels. At four bytes each they would take
  // 40,000,000,000 bytes, so the copy must end in an error and not in an attempt to hold them.
  test_support::write_bytes(folder / "huge.png", test_support::png_header_only(100000, 100000));
  for (const char* name : {"fake.png", "huge.png"}) {
    const auto copied = copy_screenshot(folder, clipboard, (folder / name).string());
    ASSERT_FALSE(copied);
    EXPECT_TRUE(copied.error().display().starts_with("Could not read the screenshot: ")) << copied.error().display();
  }
  clipboard.fail_next("the desktop refused");
  const auto refused = copy_screenshot(folder, clipboard, a.string());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "Could not copy the screenshot: the desktop refused");
}

TEST_F(ScreenshotFolderTest, SavingCopiesThePngWhereTheUserChoosesAndNothingOnCancel) {
  const fs::path a = png("a.png");
  write_file_text(folder / "a.share.json", "{}");
  dialogs.choose_next(root.path() / "chosen.png");
  const auto saved = save_screenshot(folder, dialogs, a.string());
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, (root.path() / "chosen.png").string());
  EXPECT_EQ(fs::file_size(root.path() / "chosen.png"), fs::file_size(a));
  ASSERT_EQ(dialogs.save_panels().size(), 1u);
  EXPECT_EQ(dialogs.save_panels()[0].proposed_name, "a.png");
  EXPECT_EQ(dialogs.save_panels()[0].filters[0].title, "PNG image");

  // No answer was set for this dialog, which the fake treats as a cancel. That is a success
  // without a path, not an error, so callers must look at both.
  const auto cancelled = save_screenshot(folder, dialogs, a.string());
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(*cancelled, std::nullopt);
  dialogs.choose_unusable_next("a remote place");
  const auto unusable = save_screenshot(folder, dialogs, a.string());
  ASSERT_FALSE(unusable);
  EXPECT_EQ(unusable.error().display(), "Unusable location: a remote place");
}

}  // namespace
}  // namespace vantorix::screenshots
