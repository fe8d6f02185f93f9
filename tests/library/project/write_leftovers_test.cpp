/*
 * Plants half-written files in a library, runs remove_project_write_leftovers once and looks at
 * what remains. Leftovers must go from a project's own folder, from a version's folder and from
 * exports, whatever file they were written for. The same name must survive in a folder that is no
 * project and behind a link that merely bears a project's name.
 */
#include "library/project/write_leftovers.h"

#include "library/library_fixture.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using test::LibraryFixture;
using test::test_id;
using test_support::read_file_text;
using test_support::write_file_text;

constexpr std::string_view kLeftover = "project.json.tmp-write-abcdefghijkl";

TEST(ProjectWriteLeftovers, AreSweptFromRealProjectFoldersOnly) {
  LibraryFixture fixture;
  const fs::path project = fixture.folder_of(test_id(1));
  fs::create_directories(project / "versions" / "v-abc123");
  fs::create_directories(project / "exports");
  // Three leftovers at three depths, each with its own base name and twelve characters after the
  // marker. The finished project.json beside them must stay.
  write_file_text(project / kLeftover, "half");
  write_file_text(project / "versions" / "v-abc123" / "agent-history.json.tmp-write-0123456789ab", "half");
  write_file_text(project / "exports" / "Demo.mp4.tmp-write-zyxwvutsrqpo", "half");
  write_file_text(project / "project.json", "{}");

  // A folder of the library that is no project, and a project folder that is a link elsewhere.
  const fs::path screenshots = fixture.root() / "Screenshots";
  const fs::path elsewhere = fixture.home().home() / "elsewhere";
  fs::create_directories(screenshots);
  fs::create_directories(elsewhere);
  write_file_text(screenshots / kLeftover, "not a project");
  write_file_text(elsewhere / kLeftover, "not the library's");
  // The link has the name of a valid project folder, so the name alone cannot tell it apart;
  // following it would delete a file outside the library.
  fs::create_directory_symlink(elsewhere, fixture.root() / (test_id(2) + ".vantorix"));

  remove_project_write_leftovers(fixture.library());

  EXPECT_FALSE(fs::exists(project / kLeftover));
  // The sweep removes the files and leaves the folders: is_empty fails on a folder that is gone.
  EXPECT_TRUE(fs::is_empty(project / "versions" / "v-abc123"));
  EXPECT_TRUE(fs::is_empty(project / "exports"));
  EXPECT_EQ(read_file_text(project / "project.json"), "{}");
  EXPECT_EQ(read_file_text(screenshots / kLeftover), "not a project");
  EXPECT_EQ(read_file_text(elsewhere / kLeftover), "not the library's");
}

}  // namespace
}  // namespace vantorix::library
