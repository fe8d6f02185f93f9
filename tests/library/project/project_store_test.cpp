/*
 * Exercises reading, changing, saving and creating project records in a library folder. An id is
 * checked before it becomes a path, and the store's calls refuse a bad one with the same error.
 * save_project_json expects the caller to hold the library lock and to pass it in, while
 * change_project takes only a callback and covers the read, the change and the save itself. Reads
 * need no lock, because a save replaces the record in one step.
 */
#include "library/project/project_store.h"

#include "library/library_fixture.h"
#include "library/project/project_id.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using common::Result;
using test::LibraryFixture;
using test::test_id;

// A valid id is 36 bytes of hex digits and dashes, in either case and with the dashes anywhere.
// The row ending in é has 36 bytes but only 35 characters, and the row with ".." also has 36, so
// length alone would let both through.
TEST(ProjectStore, OnlyAProjectIdBecomesAFolderPath) {
  LibraryFixture fixture;
  const struct {
    std::string id;
    bool valid;
  } cases[] = {
      {"0f8fad5b-d9cb-469f-a165-70867728950e", true},
      {"0F8FAD5Bd9CB469fA16570867728950E----", true},
      {std::string(36, '-'), true},
      {"0f8fad5b-d9cb-469f-a165-70867728950", false},
      {"0f8fad5b-d9cb-469f-a165-70867728950ee", false},
      {"0f8fad5b-d9cb-469f-a165-70867728950g", false},
      {"0f8fad5b-d9cb-469f-a165-7086772895\xC3\xA9", false},  // é: 36 bytes
      {"../../../../../../../../../../etc/pa", false},
      {"0f8fad5b/d9cb-469f-a165-70867728950e", false},
      {std::string("0f8fad5b-d9cb-469f-a165-70867728950\0", 36), false},
      {"", false},
  };
  for (const auto& c : cases) {
    auto folder = project_dir_for_id(fixture.library(), c.id);
    if (c.valid) {
      ASSERT_TRUE(folder) << c.id;
      EXPECT_EQ(*folder, fixture.root() / (c.id + ".vantorix"));
    } else {
      ASSERT_FALSE(folder) << c.id;
      EXPECT_EQ(folder.error().display(), "Unknown project");
      EXPECT_EQ(read_project_file(fixture.library(), c.id).error().display(), "Unknown project");
    }
  }
  // Working out a path or failing a read must not create a folder.
  EXPECT_TRUE(fs::is_empty(fixture.root()));
}

TEST(ProjectStore, AnUnreadableRecordIsGoneAndADamagedOneIsReportedUntouched) {
  LibraryFixture fixture;
  const Library& library = fixture.library();
  // Three states give the same answer: no folder, a folder without a record, and a record path
  // that is itself a folder.
  EXPECT_EQ(read_project_file(library, test_id(1)).error().display(), "This project no longer exists");
  fixture.folder_of(test_id(2));
  EXPECT_EQ(read_project_file(library, test_id(2)).error().display(), "This project no longer exists");
  fs::create_directories(fixture.folder_of(test_id(3)) / "project.json");
  EXPECT_EQ(read_project_file(library, test_id(3)).error().display(), "This project no longer exists");

  fixture.put_project_json(test_id(4), "{\"schema\": 1}");
  // Column 12 is the digit 1, which follows the brace, the quoted name, the colon and a space. A
  // record that exists but does not parse is reported with its position, not as gone.
  EXPECT_EQ(read_project_file(library, test_id(4)).error().display(),
            "Project data error: invalid type: integer `1`, expected a string at line 1 column 12");
  EXPECT_EQ(change_project(library, test_id(4), [](Project&, const fs::path&) -> Result<void> { return {}; })
                .error()
                .display(),
            "Project data error: invalid type: integer `1`, expected a string at line 1 column 12");
  // The callback would have succeeded, but the read before it failed, so nothing was written over
  // the damaged text.
  EXPECT_EQ(fixture.project_json(test_id(4)), "{\"schema\": 1}");
}

TEST(ProjectStore, ASaveStampsTheTimeAndRecreatesAVanishedFolder) {
  LibraryFixture fixture;
  const Project planted = fixture.put_project(test_id(1));
  fs::remove_all(fixture.folder_of(test_id(1)));
  Project project = planted;
  {
    // The inner block releases the lock before the test takes it a second time further down.
    const LibraryLock lock = fixture.library().lock();
    ASSERT_TRUE(save_project_json(fixture.library(), lock, project));
  }
  // The save writes the new time into the caller's own record, so that it matches what is on disk.
  EXPECT_GT(project.updated_at, planted.updated_at);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fixture.folder_of(test_id(1))))
    names.push_back(entry.path().filename());
  // The record must be the only file in the folder, with no temporary file left over from the
  // save.
  EXPECT_EQ(names, std::vector<std::string>{"project.json"});
  EXPECT_EQ(*read_project_file(fixture.library(), test_id(1)), project);

  Project forged = planted;
  forged.id = "../escape";
  const LibraryLock lock = fixture.library().lock();
  EXPECT_EQ(save_project_json(fixture.library(), lock, forged).error().display(), "Unknown project");
  // This is where the forged id would lead if it were joined to the root unchecked.
  EXPECT_FALSE(fs::exists(fixture.root().parent_path() / "escape.vantorix"));
}

TEST(ProjectStore, AFailedChangeOrSaveLeavesTheRecordAndReleasesTheLock) {
  LibraryFixture fixture;
  fixture.put_project(test_id(1));
  const std::string before = fixture.project_json(test_id(1));
  auto refused = change_project(fixture.library(), test_id(1), [](Project& project, const fs::path&) -> Result<void> {
    // The title is changed before the refusal, so the test shows that the callback works on a copy
    // in memory that is dropped on an error.
    project.title = "changed";
    return common::AppError::message("No thanks");
  });
  EXPECT_EQ(refused.error().display(), "No thanks");
  EXPECT_EQ(fixture.project_json(test_id(1)), before);

  // The project folder turned into a file: the save cannot create it.
  Project project = test::minimal_project(test_id(2));
  test_support::write_file_text(fixture.root() / (test_id(2) + ".vantorix"), "not a folder");
  {
    const LibraryLock lock = fixture.library().lock();
    EXPECT_EQ(save_project_json(fixture.library(), lock, project).error().kind(), common::AppError::Kind::File);
  }
  // This change comes after both failures, so it also shows that neither of them kept the library
  // lock.
  auto renamed = set_project_title(fixture.library(), test_id(1), "Again");
  ASSERT_TRUE(renamed) << renamed.error().display();
  EXPECT_EQ(read_project_file(fixture.library(), test_id(1))->title, "Again");
}

TEST(ProjectStore, ANewProjectHasARandomLowerCaseIdAndNothingOptional) {
  LibraryFixture fixture;
  auto created = create_project(fixture.library(), kModeScreenCamera, "Screen recording", kStatusRecording);
  ASSERT_TRUE(created) << created.error().display();
  const Project& p = *created;
  ASSERT_TRUE(is_valid_project_id(p.id));
  // Positions 14 and 19 carry the version and variant of a random UUID: the first is 4, the second
  // one of 8, 9, a or b.
  EXPECT_EQ(p.id[14], '4');
  EXPECT_NE(std::string("89ab").find(p.id[19]), std::string::npos);
  for (const int at : {8, 13, 18, 23}) EXPECT_EQ(p.id[at], '-');
  EXPECT_EQ(p.id.find_first_of("ABCDEF"), std::string::npos);
  EXPECT_LE(p.created_at, p.updated_at);

  // Only the fields a new project sets are filled in here. Comparing whole records then proves
  // that the optional ones were left unset.
  Project expected = test::minimal_project(p.id, p.created_at);
  expected.updated_at = p.updated_at;
  expected.title = "Screen recording";
  expected.mode = kModeScreenCamera;
  expected.status = kStatusRecording;
  EXPECT_EQ(p, expected);
  EXPECT_EQ(*read_project_file(fixture.library(), p.id), p);
  EXPECT_NE(create_project(fixture.library(), kModeScreen, "t", kStatusImporting)->id, p.id);
}

TEST(ProjectStore, ConcurrentReadModifyWritesOfOneProjectLoseNothing) {
  LibraryFixture fixture;
  Project planted = test::minimal_project(test_id(1));
  // An undeclared member is planted so that the test also shows it surviving 200 rewrites in a
  // row.
  planted.unknown_members = json::Value::object();
  planted.unknown_members.set("fromANewerBuild", "kept");
  fixture.put_project(planted);

  constexpr int kThreads = 8;
  constexpr int kChangesEach = 25;
  std::atomic<bool> saw_a_broken_file = false;
  std::atomic<bool> writing = true;
  std::thread reader([&] {
    // Readers take no lock: the atomic rename shows them one whole record or the next.
    while (writing) {
      if (!read_project_file(fixture.library(), test_id(1))) saw_a_broken_file = true;
    }
  });
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&, t] {
      for (int i = 0; i < kChangesEach; ++i) {
        // Reading and saving must happen under one hold of the lock. Otherwise two threads could
        // both read revision 5 and both write 6, and one change would be lost.
        auto changed =
            change_project(fixture.library(), test_id(1), [&](Project& project, const fs::path&) -> Result<void> {
              ++project.edit_revision;
              // The value is different for each change; thread 3 at step 7 adds 3007.
              project.zoom_effects.push_back(json::Value(t * 1000 + i));
              return {};
            });
        // A failed ASSERT returns from this lambda only. It ends the one writer, and the final
        // counts then fall short too.
        ASSERT_TRUE(changed) << changed.error().display();
      }
    });
  }
  // The writers are joined first so that the reader runs alongside them to the end. The flag must
  // be cleared before the reader is joined, or its loop would never stop.
  for (auto& writer : writers) writer.join();
  writing = false;
  reader.join();

  const Project final = *read_project_file(fixture.library(), test_id(1));
  // 8 threads with 25 changes each give 200. A lower number means that one save overwrote another.
  EXPECT_EQ(final.edit_revision, static_cast<std::uint64_t>(kThreads * kChangesEach));
  EXPECT_EQ(final.zoom_effects.size(), static_cast<std::size_t>(kThreads * kChangesEach));
  EXPECT_EQ(final.unknown_members, planted.unknown_members);
  EXPECT_FALSE(saw_a_broken_file);
}

}  // namespace
}  // namespace vantorix::library
