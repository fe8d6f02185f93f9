/*
 * Tests which paths are accepted as screenshots and how companion names are formed. A path is
 * first resolved through links and dot-dot, and the place it leads to decides: a link outside may
 * lead in, but one inside may not lead out. Accepted paths come back in canonical form, refused
 * ones as a sentence.
 */
#include "screenshots/files/screenshot_path.h"

#include "screenshots/files/companion_files.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vantorix::screenshots {
namespace {

namespace fs = std::filesystem;

TEST(ScreenshotPaths, OnlyFilesBelowTheFolderPassWithTheirCanonicalPath) {
  test_support::TemporaryFolder root;
  const fs::path folder = root.path() / "Screenshots";
  fs::create_directories(folder);
  // Shares the beginning of its name with the real folder, to catch a check that compares only
  // strings.
  fs::create_directories(root.path() / "Screenshots2");
  for (const fs::path& file : {folder / "a.png", root.path() / "Screenshots2" / "b.png", root.path() / "outside.png"}) {
    std::ofstream(file) << "x";
  }
  fs::create_symlink(root.path() / "outside.png", folder / "leads-out.png");
  fs::create_symlink(folder / "a.png", root.path() / "leads-in.png");

  struct Case {
    const char* name;
    std::string path;
    std::string answer;  // the canonical path, or "!" and the sentence
  };
  const std::string a = fs::canonical(folder / "a.png").string();
  // The NUL row adds two bytes to the path of an existing file. A system call would stop at the
  // NUL and find a.png, so the path must be refused as a whole.
  const Case cases[] = {
      {"a file in the folder", (folder / "a.png").string(), a},
      {"dot-dot back into the folder", (folder / ".." / "Screenshots" / "a.png").string(), a},
      {"a link from outside into the folder", (root.path() / "leads-in.png").string(), a},
      {"a sibling folder whose name begins alike", (root.path() / "Screenshots2" / "b.png").string(),
       "!Not a Vantorix screenshot"},
      {"a link in the folder leading out", (folder / "leads-out.png").string(), "!Not a Vantorix screenshot"},
      {"the folder itself", folder.string(), "!Not a Vantorix screenshot"},
      {"a gone file", (folder / "gone.png").string(), "!That screenshot no longer exists"},
      {"a NUL byte cutting the path short", (folder / "a.png").string() + std::string("\0x", 2),
       "!That screenshot no longer exists"},
      {"empty", "", "!That screenshot no longer exists"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto checked = check_screenshot_path(folder, c.path);
    EXPECT_EQ(checked ? checked->string() : "!" + checked.error().display(), c.answer);
  }
  // a.png exists, so only the missing folder can be the cause.
  auto missing = check_screenshot_path(root.path() / "Nowhere", (folder / "a.png").string());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().display(), "The screenshot folder is missing");
}

TEST(ScreenshotPaths, CompanionsTakeTheStemUpToTheLastDot) {
  EXPECT_EQ(screenshot_sidecar_path("/s/Shot 1.png", kOriginalEnding), fs::path("/s/Shot 1.original.png"));
  EXPECT_EQ(screenshot_sidecar_path("/s/a.b.png", kAnnotationsEnding), fs::path("/s/a.b.annotations.json"));
  // Without a dot the whole name is the stem, and the ending is simply added.
  EXPECT_EQ(screenshot_sidecar_path("/s/plain", kShareEnding), fs::path("/s/plain.share.json"));
}

}  // namespace
}  // namespace vantorix::screenshots
