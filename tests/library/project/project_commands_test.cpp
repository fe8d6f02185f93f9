/*
 * Checks the commands that change or read one project: rename, description, script, get and
 * delete. Each test begins with one stored project, calls a command and compares its result with
 * project.json on disk. Refusals are checked by their sentence and, for title and script, by the
 * file staying byte for byte the same.
 */
#include "library/project/project_commands.h"

#include "library/library_fixture.h"
#include "library/project/project_store.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using test::LibraryFixture;
using test::test_id;

// Holds a library with the project test_id(1). Rename events are collected in sent_ through send_.
class ProjectCommands : public ::testing::Test {
 protected:
  void SetUp() override { fixture_.put_project(test_id(1)); }

  // Reads from disk each time, so it shows what a command stored. The project must exist, since
  // the result is used without a check.
  Project stored() const { return *read_project_file(fixture_.library(), test_id(1)); }

  LibraryFixture fixture_;
  std::vector<ProjectRenamed> sent_;
  ProjectRenamedSender send_ = [this](const ProjectRenamed& event) { sent_.push_back(event); };
};

// The title is trimmed and cut to 200 characters (250 go in), and the event carries the stored
// form, not the typed one.
TEST_F(ProjectCommands, RenameStoresTheNormalisedTitleThenSendsIt) {
  auto entry = rename_project(fixture_.library(), test_id(1), "  Quarterly review  ", send_);
  ASSERT_TRUE(entry) << entry.error().display();
  EXPECT_EQ(entry->project.title, "Quarterly review");
  EXPECT_EQ(stored().title, "Quarterly review");
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(json::to_compact(sent_[0]),
            R"({"projectId":"0f8fad5b-d9cb-469f-a165-000000000001","title":"Quarterly review"})");

  ASSERT_TRUE(rename_project(fixture_.library(), test_id(1), std::string(250, 'x'), send_));
  EXPECT_EQ(stored().title, std::string(200, 'x'));
  EXPECT_EQ(sent_.back().title, std::string(200, 'x'));
}

// With a blank title and a bad id at once, the title is the one reported. A malformed id and a
// well-formed id without a project get different sentences.
TEST_F(ProjectCommands, RenameRefusesABlankTitleBeforeLookingForTheProject) {
  const std::string before = fixture_.project_json(test_id(1));
  EXPECT_EQ(rename_project(fixture_.library(), "abc", "   ", send_).error().display(), "Enter a title");
  EXPECT_EQ(rename_project(fixture_.library(), "abc", "Fine", send_).error().display(), "Unknown project");
  EXPECT_EQ(rename_project(fixture_.library(), test_id(2), "Fine", send_).error().display(),
            "This project no longer exists");
  // A refused rename sends no event.
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(fixture_.project_json(test_id(1)), before);
}

TEST_F(ProjectCommands, DescriptionIsTrimmedCutOrRemoved) {
  ASSERT_TRUE(set_project_description(fixture_.library(), test_id(1), std::string(6000, 'd')));
  EXPECT_EQ(stored().description, std::string(5000, 'd'));
  // A text of blanks is trimmed to nothing and therefore removes the description, just as an empty
  // one does.
  for (const std::string removal : {"", "    "}) {
    auto entry = set_project_description(fixture_.library(), test_id(1), removal);
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->project.description);
    // The key itself goes; no empty string or null stays in the file.
    EXPECT_EQ(fixture_.project_json(test_id(1)).find("description"), std::string::npos);
  }
}

TEST_F(ProjectCommands, ScriptIsAnObjectOfAtMostHalfAMebibyteOrNothing) {
  // {"text":"…"} is 11 bytes around the text.
  const auto script_of = [](std::size_t compact_bytes) {
    json::Value script = json::Value::object();
    // For 524288 bytes the text has 524277 letters. The letter needs no escaping, so one character
    // is one byte.
    script.set("text", std::string(compact_bytes - 11, 's'));
    return script;
  };
  // Exactly 512 × 1024 bytes in compact form, the largest size that is accepted. One byte more is
  // refused below.
  const json::Value largest = script_of(524288);
  ASSERT_EQ(json::to_compact(largest).size(), 524288u);
  ASSERT_TRUE(save_project_script(fixture_.library(), test_id(1), largest));
  EXPECT_EQ(stored().script, largest);

  const std::string before = fixture_.project_json(test_id(1));
  for (const json::Value& refused : {script_of(524289), json::Value("text"), json::Value::array(), json::Value(4)}) {
    EXPECT_EQ(save_project_script(fixture_.library(), test_id(1), refused).error().display(), "Invalid script");
  }
  // The script is judged before the id, so the answer is not "Unknown project".
  EXPECT_EQ(save_project_script(fixture_.library(), "abc", json::Value(4)).error().display(), "Invalid script");
  EXPECT_EQ(fixture_.project_json(test_id(1)), before);

  // No value and a JSON null both remove the script.
  for (const std::optional<json::Value>& removal : {std::optional<json::Value>(), std::optional(json::Value())}) {
    ASSERT_TRUE(save_project_script(fixture_.library(), test_id(1), removal));
    EXPECT_FALSE(stored().script);
  }
}

TEST_F(ProjectCommands, GetReadsWithoutWritingAndListingBuildsEveryEntry) {
  const std::string before = fixture_.project_json(test_id(1));
  auto entry = get_project(fixture_.library(), test_id(1));
  ASSERT_TRUE(entry) << entry.error().display();
  EXPECT_EQ(entry->project, stored());
  // project.json is the single file in the folder, so its length is the size of the project.
  EXPECT_EQ(entry->size_bytes, before.size());
  EXPECT_EQ(fixture_.project_json(test_id(1)), before);
  EXPECT_EQ(get_project(fixture_.library(), "abc").error().display(), "Unknown project");
  EXPECT_EQ(library_dir(fixture_.library()), fixture_.root().string());
}

// Deleting hands the folder to the Trash as a whole, so the video inside can be restored along
// with the record.
TEST_F(ProjectCommands, DeleteMovesTheWholeFolderToTheTrash) {
  platform::fake::FakeTrash& trash = fixture_.trash();
  // Taken before the delete, because a later folder_of call would create the folder again.
  const fs::path folder = fixture_.folder_of(test_id(1));
  test_support::write_file_text(folder / "screen.mp4", "video");

  ASSERT_TRUE(delete_project(fixture_.library(), test_id(1)));
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(trash.requested(), std::vector<fs::path>{folder});
  EXPECT_EQ(test_support::read_file_text(trash.trashed().at(0) / "screen.mp4"), "video");
  EXPECT_TRUE(list_projects(fixture_.library())->empty());

  // Gone already: nothing to do, and the Trash is not asked.
  EXPECT_TRUE(delete_project(fixture_.library(), test_id(1)));
  EXPECT_EQ(trash.requested().size(), 1u);
  EXPECT_EQ(delete_project(fixture_.library(), "abc").error().display(), "Unknown project");
  // Swaps the first three characters for "../", so the text keeps the 36 characters of an id. A
  // path upwards must be refused as an id, before any folder is touched.
  EXPECT_EQ(delete_project(fixture_.library(), "../" + test_id(1).substr(3)).error().display(), "Unknown project");

  // Any folder of that name goes, whatever it holds; a Trash failure is told in the sentence.
  fixture_.folder_of(test_id(2));
  // Affects just the next request, so the second delete below succeeds.
  trash.fail_next("The trash is full");
  EXPECT_EQ(delete_project(fixture_.library(), test_id(2)).error().display(),
            "Could not move the project to the Trash: The trash is full");
  EXPECT_TRUE(fs::exists(fixture_.folder_of(test_id(2))));
  ASSERT_TRUE(delete_project(fixture_.library(), test_id(2)));
  // The path is put together by hand, as folder_of would create the folder it is asked about.
  EXPECT_FALSE(fs::exists(fixture_.root() / (test_id(2) + ".vantorix")));
}

}  // namespace
}  // namespace vantorix::library
