/*
 * Tests the window picker's list and the snap targets against a fake screen capture. A test gives
 * the fake an inventory of windows; the code under test reads and filters it and, for the list,
 * captures stills of the windows it keeps and writes them as PNG previews into a managed folder.
 * The fixture shares the fake and that folder between the steps of a test, so the inventory has to
 * be set before list() is called. Several tests are about the folder itself: when it is emptied,
 * when it is left alone and which paths are refused.
 */
#include "recording/pickers/window_list.h"

#include "common/json/json.h"
#include "platform/fake/fake_screen_capture.h"
#include "recording/pickers/snap_targets.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vantorix::recording {
namespace {

namespace fs = std::filesystem;
using platform::ApplicationInfo;
using platform::Rect;
using platform::WindowInfo;

// Differs from 77, the default owner's process id in window(), so a window is our own just when a
// test says so.
constexpr std::int32_t kOwnProcess = 4242;

// The defaults describe a window that passes the filters on visibility, layer and owner. A test
// changes the one property it is about, so a missing entry can be traced to that property.
WindowInfo window(std::uint32_t id, Rect frame, std::optional<ApplicationInfo> owner = ApplicationInfo{77, "Editor"},
                  std::optional<std::string> title = "Notes") {
  return {.id = id, .title = std::move(title), .frame = frame, .is_on_screen = true, .layer = 0, .owner = owner};
}

// Two by two pixels of four bytes each make the 16 bytes. The fake's image need not match the size
// asked for, because the size checks read the recorded still settings instead.
platform::Image small_image() { return {2, 2, std::vector<std::uint8_t>(16, 200)}; }

class WindowList : public ::testing::Test {
 protected:
  WindowList() {
    capture_.set_own_process_id(kOwnProcess);
    capture_.set_image(small_image());
  }

  void show(std::vector<WindowInfo> windows) {
    capture_.set_content({.displays = {}, .windows = std::move(windows), .applications = {}});
  }

  common::Result<std::vector<WindowEntry>> list() { return enumerate_windows_with_previews(capture_, folder_); }

  // directory_iterator throws when the folder does not exist, so call this after list() or the
  // test has made it.
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path)) names.insert(entry.path().filename().string());
    return names;
  }

  // Must stay declared before folder_, whose initializer reads cache_.path().
  test_support::TemporaryFolder cache_;
  WindowPreviewsDir folder_{cache_.path() / "window-previews"};
  platform::fake::FakeScreenCapture capture_;
};

TEST_F(WindowList, ListsOtherApplicationsOrdinaryWindowsSortedByName) {
  WindowInfo off_screen = window(3, {0, 0, 500, 500});
  off_screen.is_on_screen = false;
  WindowInfo panel = window(4, {0, 0, 500, 500});
  panel.layer = 20;
  // Windows 1 to 7 each break one rule: width under 120, height under 80, off screen, a layer
  // other than 0, our own process, an empty owner name, no owner. Window 10 sits exactly on the
  // 120 × 80 minimum and must stay.
  show({window(1, {0, 0, 119, 500}),  // too narrow
        window(2, {0, 0, 500, 79}),   // too low
        off_screen, panel, window(5, {0, 0, 500, 500}, ApplicationInfo{kOwnProcess, "Vantorix"}),
        window(6, {0, 0, 500, 500}, ApplicationInfo{78, ""}), window(7, {0, 0, 500, 500}, std::nullopt),
        window(10, {0, 0, 120, 80}, ApplicationInfo{80, "beta"}),
        window(11, {0, 0, 300, 201}, ApplicationInfo{81, "Alpha"}, std::nullopt),
        window(12, {0, 0, 1000.5, 700.4}, ApplicationInfo{82, "alpha"}),
        window(13, {0, 0, 1920, 1080}, ApplicationInfo{83, "Émail"})});
  auto entries = list();
  ASSERT_TRUE(entries) << entries.error().display();
  std::vector<std::string> seen;
  for (const auto& e : *entries) {
    seen.push_back(std::to_string(e.id) + " " + e.app_name + " '" + e.title + "' " + std::to_string(e.width) + "x" +
                   std::to_string(e.height));
  }
  // The sort ignores ASCII case, so Alpha and alpha come before beta although beta was given
  // first, and É follows the ASCII letters. A missing title becomes an empty string, and sizes are
  // rounded: 1000.5 × 700.4 gives 1001 × 700.
  EXPECT_EQ(seen, (std::vector<std::string>{"11 Alpha '' 300x201", "12 alpha 'Notes' 1001x700",
                                            "10 beta 'Notes' 120x80", "13 Émail 'Notes' 1920x1080"}));

  std::vector<std::string> sizes;
  for (const auto& still : capture_.still_settings()) {
    EXPECT_FALSE(still.shows_cursor);
    sizes.push_back(std::to_string(still.width) + "x" + std::to_string(still.height));
  }
  // In the service's order: 120 × 80, 300 × 201 at two pixels a point, then held to 640 wide.
  EXPECT_EQ(sizes, (std::vector<std::string>{"240x160", "600x402", "640x448", "640x360"}));
  for (const auto& e : *entries) {
    ASSERT_TRUE(e.thumbnail);
    const fs::path file(*e.thumbnail);
    EXPECT_EQ(file.parent_path(), folder_.path);
    EXPECT_TRUE(file.filename().string().starts_with("window-" + std::to_string(e.id) + "-"));
    EXPECT_EQ(test_support::read_file_text(file).substr(1, 3), "PNG");
  }
  // The first 72 characters end inside the thumbnail key, before the path, which changes with the
  // temporary folder.
  EXPECT_EQ(common::json::to_compact((*entries)[0]).substr(0, 72),
            R"({"id":11,"title":"","appName":"Alpha","width":300,"height":201,"thumbnai)");
}

TEST_F(WindowList, PreviewSizesAreEvenAtMostSixHundredFortyWide) {
  // The scale is two pixels a point, lowered where needed to hold the width to 640, and both sides
  // end up even and at least 2. For 6400 × 3 the scale is 0.1, so the height of 0.3 is raised to
  // 2.
  const std::vector<std::pair<Rect, PreviewSize>> cases = {
      {{0, 0, 1000, 700}, {640, 448}}, {{0, 0, 300, 201}, {600, 402}}, {{0, 0, 120, 80}, {240, 160}},
      {{0, 0, 0.4, 0.4}, {2, 2}},      {{0, 0, 6400, 3}, {640, 2}},
  };
  for (const auto& [frame, size] : cases) EXPECT_EQ(preview_size(frame), size) << frame.width << "x" << frame.height;
}

TEST_F(WindowList, KeepsTheFirstFortyEightAndOnlyTheLatestPreviews) {
  std::vector<WindowInfo> many;
  for (std::uint32_t id = 1; id <= 60; ++id) many.push_back(window(id, {0, 0, 400, 300}));
  show(many);
  ASSERT_TRUE(list());
  // No listed window has id 99, so a new preview cannot overwrite this file; it has to be deleted.
  test_support::write_file_text(folder_.path / "window-99-1.png", "from an earlier call");
  auto entries = list();
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 48u);
  EXPECT_EQ(entries->back().id, 48u);
  std::set<std::string> latest;
  for (const auto& e : *entries) latest.insert(fs::path(*e.thumbnail).filename().string());
  // Equal sets also rule out leftovers from the first list() call, not just the planted file.
  EXPECT_EQ(files(), latest);
  struct stat info {};
  ASSERT_EQ(::stat(folder_.path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(WindowList, AFailedPreviewLeavesTheWindowListedWithoutOne) {
  show({window(1, {0, 0, 400, 300}), window(2, {0, 0, 400, 300})});
  capture_.fail_window_filter("window 1 is gone");
  auto entries = list();
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].thumbnail, std::nullopt);
  // The JSON keeps the key with a null value instead of dropping it.
  EXPECT_NE(common::json::to_compact((*entries)[0]).find(R"("thumbnail":null)"), std::string::npos);

  capture_.set_image(platform::Image{});
  show({window(3, {0, 0, 400, 300})});
  entries = list();
  ASSERT_TRUE(entries);
  EXPECT_EQ((*entries)[0].thumbnail, std::nullopt);
}

// The inventory has to be read before the folder is emptied; in the other order a refusal would
// cost the old previews and give nothing in return.
TEST_F(WindowList, ARefusedInventoryFailsBeforeAnythingIsDeleted) {
  fs::create_directories(folder_.path);
  test_support::write_file_text(folder_.path / "window-1-1.png", "old");
  capture_.fail_content("not permitted");
  auto entries = list();
  ASSERT_FALSE(entries);
  EXPECT_NE(entries.error().display().find("(not permitted)"), std::string::npos) << entries.error().display();
  EXPECT_EQ(files(), (std::set<std::string>{"window-1-1.png"}));
}

TEST_F(WindowList, ADesktopThatShowsNoOtherWindowsSaysSoInsteadOfAnEmptyList) {
  // An empty window list that comes with a refusal text is an error, and the text becomes the
  // message with a full stop added.
  capture_.set_content({.displays = {}, .windows = {}, .applications = {}, .windows_refusal = "no windows for anyone"});
  auto entries = list();
  ASSERT_FALSE(entries);
  EXPECT_EQ(entries.error().display(), "no windows for anyone.");
}

TEST_F(WindowList, APreviewsPathThatIsALinkIsReplacedWithoutTouchingItsTarget) {
  test_support::TemporaryFolder elsewhere;
  test_support::write_file_text(elsewhere.path() / "keep.txt", "mine");
  // Emptying the folder through this link would delete keep.txt. The link itself has to go, and a
  // real directory takes its place and holds the one new preview.
  fs::create_directory_symlink(elsewhere.path(), folder_.path);
  show({window(1, {0, 0, 400, 300})});
  auto entries = list();
  ASSERT_TRUE(entries) << entries.error().display();
  EXPECT_EQ(test_support::read_file_text(elsewhere.path() / "keep.txt"), "mine");
  EXPECT_FALSE(fs::is_symlink(folder_.path));
  EXPECT_EQ(files().size(), 1u);
}

TEST_F(WindowList, OnlyTheManagedFolderIsEverEmptied) {
  fs::create_directories(cache_.path() / "other");
  test_support::write_file_text(cache_.path() / "other" / "keep.txt", "mine");
  // The first path has the managed name but is relative; the second lies in the cache but has
  // another name. Either is enough for a refusal.
  for (const fs::path& wrong : {fs::path("window-previews"), cache_.path() / "other"}) {
    show({window(1, {0, 0, 400, 300})});
    auto entries = enumerate_windows_with_previews(capture_, WindowPreviewsDir{wrong});
    EXPECT_FALSE(entries) << wrong;
  }
  EXPECT_EQ(test_support::read_file_text(cache_.path() / "other" / "keep.txt"), "mine");
}

TEST(SnapTargets, OrdinaryWindowsOfOthersAtLeastEightyBySixty) {
  platform::fake::FakeScreenCapture capture;
  capture.set_own_process_id(kOwnProcess);
  WindowInfo hidden = window(3, {0, 0, 500, 500});
  hidden.is_on_screen = false;
  WindowInfo menu = window(4, {0, 0, 500, 500});
  menu.layer = 101;
  // The minimum here is 80 × 60, below the list's 120 × 80, and window 6 is accepted without an
  // owner, where the list would drop it.
  std::vector<WindowInfo> windows = {window(1, {0, 0, 79, 400}),
                                     window(2, {5, 25, 80, 60}),
                                     hidden,
                                     menu,
                                     window(5, {0, 0, 500, 500}, ApplicationInfo{kOwnProcess, "Vantorix"}),
                                     window(6, {1, 2, 300, 200}, std::nullopt)};
  // These hundred windows overrun the limit of 64. Windows 2 and 6 take the first two places, so
  // index 63 holds the 62nd of these, id 161, whose x is its id.
  for (std::uint32_t id = 100; id < 200; ++id) windows.push_back(window(id, {double(id), 0, 100, 100}));
  capture.set_content({.displays = {}, .windows = windows, .applications = {}});
  const auto targets = snap_targets(capture);
  ASSERT_EQ(targets.size(), 64u);
  EXPECT_EQ(targets[0], (Rect{5, 25, 80, 60}));
  EXPECT_EQ(targets[1], (Rect{1, 2, 300, 200}));
  EXPECT_EQ(targets[63], (Rect{161, 0, 100, 100}));

  // A refused inventory gives no targets rather than an error, unlike the window list.
  capture.fail_content("not permitted");
  EXPECT_TRUE(snap_targets(capture).empty());
}

}  // namespace
}  // namespace vantorix::recording
