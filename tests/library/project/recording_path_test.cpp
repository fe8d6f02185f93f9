/*
 * Checks that a path handed to check_recording_path is judged by where it ends after links and dot
 * steps are resolved, not by how it is spelled. Each row gives either the resolved path or one of
 * two sentences, for a path that is no recording and for one that does not exist. The last check
 * removes the library root to reach a third sentence.
 */
#include "library/project/recording_path.h"

#include "library/library_fixture.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using test::LibraryFixture;
using test::test_id;

TEST(RecordingPath, AcceptsOnlyRegularFilesInsideTheLibraryAfterResolvingEverything) {
  LibraryFixture fixture;
  const fs::path folder = fixture.folder_of(test_id(1));
  const fs::path video = folder / "screen.mp4";
  test_support::write_file_text(video, "video");
  const fs::path outside = fixture.home().home() / "secret.mp4";
  test_support::write_file_text(outside, "secret");
  fs::create_symlink(outside, folder / "escape.mp4");
  fs::create_symlink(video, fixture.home().home() / "inward.mp4");
  // A folder beside the library root, reached below through the root and a dot-dot step, so a
  // comparison of the unresolved text would take it for a path inside.
  fs::create_directories(fixture.root().parent_path() / "VantorixOther");
  test_support::write_file_text(fixture.root().parent_path() / "VantorixOther" / "a.mp4", "sibling");

  // One column holds both outcomes, which the loop folds into one string. The folder and the root
  // exist but are not regular files, so they are no recordings; the path with a zero byte counts
  // as missing instead of being cut back to screen.mp4.
  const struct {
    std::string path;
    std::string outcome;  // the resolved path, or the sentence
  } cases[] = {
      {video.string(), video.string()},
      {(folder / "." / ".." / (test_id(1) + ".vantorix") / "screen.mp4").string(), video.string()},
      {(fixture.home().home() / "inward.mp4").string(), video.string()},
      {(folder / "escape.mp4").string(), "Not a Vantorix recording"},
      {(fixture.root() / ".." / "VantorixOther" / "a.mp4").string(), "Not a Vantorix recording"},
      {(folder / ".." / ".." / ".." / "secret.mp4").string(), "Not a Vantorix recording"},
      {fixture.root().string(), "Not a Vantorix recording"},
      {(fixture.root().string() + "/"), "Not a Vantorix recording"},
      {folder.string(), "Not a Vantorix recording"},
      {(folder / "missing.mp4").string(), "That file no longer exists"},
      {video.string() + std::string("\0.txt", 5), "That file no longer exists"},
      {"", "That file no longer exists"},
  };
  for (const auto& c : cases) {
    auto checked = check_recording_path(fixture.library(), c.path);
    EXPECT_EQ(checked ? checked->string() : checked.error().display(), c.outcome) << c.path;
  }

  // The outside file survives this, so the sentence below shows that a missing library is reported
  // ahead of the path's own fault.
  fs::remove_all(fixture.root());
  EXPECT_EQ(check_recording_path(fixture.library(), outside.string()).error().display(),
            "The library folder is missing");
}

}  // namespace
}  // namespace vantorix::library
