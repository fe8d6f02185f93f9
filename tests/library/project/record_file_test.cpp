/*
 * Pins down which names in a project's record may become paths. The first test builds a real
 * folder with files, absent names and symbolic links, and compares each answer of record_file_path
 * with the expected target or the one refusal sentence. The second works a level up:
 * build_project_entry and list_projects must leave out the names that lead outside, while the JSON
 * on disk stays as it was.
 */
#include "library/project/record_file.h"

#include "library/library_fixture.h"
#include "library/project/project_commands.h"
#include "library/project/project_entry.h"
#include "library/project/project_store.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;

TEST(RecordFile, OnlyNamesThatStayInsideTheProjectFolderAreRead) {
  test_support::TemporaryFolder root;
  // The expected paths are built from this base and compared with resolved ones, so it must itself
  // be free of links. A temporary folder reached through a link would make the link-in.mp4 row
  // mismatch.
  const fs::path base = fs::canonical(root.path());
  const fs::path project = base / "p.vantorix";
  fs::create_directories(project / "versions" / "v1");
  fs::create_directories(project / "exports");
  fs::create_directories(base / "elsewhere");
  test_support::write_file_text(base / "outside.mp4", "someone else's");
  test_support::write_file_text(project / "screen.mp4", "the recording");
  // Of these four links only link-in.mp4 ends inside the project. The name below versions/v2 looks
  // ordinary, and shows its way out only once the parent folder is resolved.
  fs::create_symlink(base / "outside.mp4", project / "link-out.mp4");
  fs::create_symlink(project / "screen.mp4", project / "link-in.mp4");
  fs::create_symlink(base / "gone.mp4", project / "dangling.mp4");
  fs::create_symlink(base / "elsewhere", project / "versions" / "v2");

  // Absence is no reason to refuse: not-yet.jpg and exports/Demo.mp4 resolve although neither was
  // written. The form of a name can be: sub/../screen.mp4 is refused for its dot-dot step, and the
  // 12-byte name with a zero byte is not shortened to the ten bytes before it.
  const struct {
    std::string name;
    std::string resolved;  // empty: refused
  } rows[] = {
      {"screen.mp4", "screen.mp4"},
      {"not-yet.jpg", "not-yet.jpg"},
      {".hidden.jpg", ".hidden.jpg"},
      {"link-in.mp4", "screen.mp4"},
      {"exports/Demo.mp4", "exports/Demo.mp4"},
      {"versions/v1/published.mp4", "versions/v1/published.mp4"},
      {"", ""},
      {".", ""},
      {"..", ""},
      {"../outside.mp4", ""},
      {"sub/../screen.mp4", ""},
      {"./screen.mp4", ""},
      {"/etc/passwd", ""},
      {(base / "outside.mp4").string(), ""},
      {"screen.mp4/", ""},
      {"a//b", ""},
      {"other/screen.mp4", ""},
      {"versions/v1", ""},
      {"versions/../screen.mp4", ""},
      {"versions/v1/../../screen.mp4", ""},
      {std::string("screen.mp4\0x", 12), ""},
      {"link-out.mp4", ""},
      {"dangling.mp4", ""},
      {"versions/v2/published.mp4", ""},
  };
  for (const auto& row : rows) {
    const auto path = record_file_path(project, row.name);
    if (row.resolved.empty()) {
      ASSERT_FALSE(path) << row.name << " gave " << path->string();
      EXPECT_EQ(path.error().display(), "The project names a file outside its folder") << row.name;
    } else {
      ASSERT_TRUE(path) << row.name << ": " << path.error().display();
      EXPECT_EQ(*path, project / row.resolved) << row.name;
    }
  }
  // Checking reads and writes nothing.
  EXPECT_EQ(test_support::read_file_text(base / "outside.mp4"), "someone else's");
  EXPECT_FALSE(fs::exists(project / "not-yet.jpg"));
  // A plain name is not enough when the project folder itself does not exist.
  EXPECT_FALSE(record_file_path(base / "missing.vantorix", "screen.mp4"));
}

TEST(RecordFile, TheInterfaceIsGivenOnlyNamesInsideTheFolderAndTheRecordKeepsItsOwn) {
  test::LibraryFixture fixture;
  Project project = test::minimal_project(test::test_id(3));
  project.files.screen = "screen.mp4";
  project.files.thumbnail = "../../outside.jpg";
  project.files.camera = "/etc/passwd";
  project.files.cursor = "cursor.json";
  fixture.put_project(project);
  // Taken before the entry is built and compared at the end, so a rewrite by either building or
  // listing would show.
  const std::string stored = fixture.project_json(project.id);

  auto entry = build_project_entry(fixture.library(), *read_project_file(fixture.library(), project.id));
  ASSERT_TRUE(entry) << entry.error().display();
  EXPECT_EQ(entry->project.files.screen, "screen.mp4");
  EXPECT_EQ(entry->project.files.cursor, "cursor.json");
  EXPECT_FALSE(entry->project.files.thumbnail);
  EXPECT_FALSE(entry->project.files.camera);
  // Still listed, and the stored record is left as it was.
  auto listed = list_projects(fixture.library());
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_FALSE((*listed)[0].project.files.thumbnail);
  EXPECT_EQ(fixture.project_json(project.id), stored);
}

}  // namespace
}  // namespace vantorix::library
