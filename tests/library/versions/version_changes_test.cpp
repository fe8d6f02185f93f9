/*
 * Exercises changes to versions that are already stored: patching, choosing the default and
 * deleting. The fixture writes one project with two versions, each test calls the library
 * functions on it, and the results are read back from the store instead of being taken from the
 * returned entry. Refusals are checked by their sentence and, where a change could be half
 * applied, by comparing the project's JSON before and after.
 */
#include "library/versions/version_changes.h"

#include "library/edit_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::library::test {
namespace {

// Every test starts from the same project: v-abcdef at index 0 with a title, a caption style,
// order 2 and edit revision 3, and a plain v-123456 at index 1. Main has edit revision 7.
class VersionChanges : public EditFixture {
 protected:
  VersionChanges() {
    ProjectVersion version = stored_version("v-abcdef", 3);
    version.title = "Old title";
    version.caption_style = parsed(R"({"preset":"pop"})");
    version.order = 2;
    // Using id_ here is fine although it is declared further down: members are initialised before
    // the constructor body runs.
    put_edited_project(id_, 7, {version, stored_version("v-123456")});
  }
  common::Result<ProjectEntry> update(std::string_view version, std::string_view patch) {
    return update_version(library(), id_, version, parsed(patch));
  }
  // Reads the project again on each call, so an expectation sees what the last update stored. The
  // index holds while v-abcdef stays first.
  ProjectVersion version() const { return stored(id_).versions[0]; }

  const std::string id_ = test_id(6);
};

// Three patches build on each other. Properties outside the list, here kind and editRevision, are
// ignored without an error. Null removes an optional property, while a blank name leaves the old
// one. Only the caption style moves the edit revision, from 3 to 4.
TEST_F(VersionChanges, APatchChangesOnlyTheListedProperties) {
  ASSERT_TRUE(update("v-abcdef", R"({"name":" Short  cut ","title":"  New  ","kind":"clip","editRevision":90})"));
  EXPECT_EQ(version().name, "Short cut");
  EXPECT_EQ(version().title, "New");
  EXPECT_EQ(version().kind, "version");
  EXPECT_EQ(version().edit_revision, 3u);
  // Stored versions start with 11 as their update time, so a larger value shows the patch stamped
  // this one. The last line of the test expects the untouched version to keep its 11.
  EXPECT_GT(version().updated_at, 11u);

  ASSERT_TRUE(update("v-abcdef", R"({"name":"   ","title":null,"exportSettings":{"format":"gif"}})"));
  EXPECT_EQ(version().name, "Short cut") << "a blank name keeps the name";
  EXPECT_EQ(version().title, std::nullopt);
  EXPECT_EQ(version().export_settings, parsed(R"({"format":"gif"})"));
  EXPECT_EQ(version().edit_revision, 3u) << "export settings do not touch what renders show";

  ASSERT_TRUE(update("v-abcdef", R"({"captionStyle":null,"title":5,"name":7})"));
  EXPECT_EQ(version().caption_style, std::nullopt);
  EXPECT_EQ(version().edit_revision, 4u) << "a caption style change makes earlier renders stale";
  EXPECT_EQ(version().title, std::nullopt);
  EXPECT_EQ(stored(id_).versions[1].updated_at, 11u);
}

// The rows must run in this order. The first stores the cap, 4294967295, for a number beyond 32
// bits; the next three are not whole non-negative numbers, so they succeed but leave that value
// standing. Zero is a valid order and replaces it.
TEST_F(VersionChanges, OrdersAreCappedAndOnlyWholeNonNegativeNumbersCount) {
  const struct {
    const char* order;
    std::uint32_t stored;
  } cases[] = {{"5000000000", 4294967295u}, {"-1", 4294967295u}, {"2.5", 4294967295u},
               {"\"3\"", 4294967295u},      {"0", 0u},           {"12", 12u}};
  for (const auto& c : cases) {
    ASSERT_TRUE(update("v-abcdef", std::string(R"({"order":)") + c.order + "}")) << c.order;
    EXPECT_EQ(version().order, c.stored) << c.order;
  }
}

// Main has no entry in the versions list, so its name and export settings live on the project
// itself. The title, caption style and order in the patch are dropped: version 0 keeps its title
// and the project's edit revision stays 7.
TEST_F(VersionChanges, MainTakesItsNameAndExportSettingsOnly) {
  ASSERT_TRUE(update("main", R"({"name":"  main ","title":"x","captionStyle":{},"order":3})"));
  Project project = stored(id_);
  EXPECT_EQ(project.main_version_name, "main") << "the comparison with Main is exact";
  EXPECT_EQ(project.versions[0].title, "Old title");
  // The exact name Main is the default and is stored as no name at all, which also clears the
  // earlier one. Lower-case main above counted as a name of its own.
  ASSERT_TRUE(update("main", R"({"name":"Main","exportSettings":{"fps":30}})"));
  project = stored(id_);
  EXPECT_EQ(project.main_version_name, std::nullopt);
  EXPECT_EQ(project.main_export_settings, parsed(R"({"fps":30})"));
  ASSERT_TRUE(update("main", R"({"exportSettings":null})"));
  EXPECT_EQ(stored(id_).main_export_settings, std::nullopt);
  EXPECT_EQ(stored(id_).edit_revision, 7u);
}

// In the first three rows a valid name or title stands beside a bad setting, so applying
// properties one by one as they are read would leave a trace. The last row has a well-formed id
// that is not in the project, and is refused even with an empty patch.
TEST_F(VersionChanges, APatchIsAppliedWholeOrNotAtAll) {
  const std::string before = project_json(id_);
  const struct {
    const char* version;
    const char* patch;
    std::string refusal;
  } cases[] = {
      {"v-abcdef", R"({"name":"Kept?","captionStyle":[]})", "Invalid version settings"},
      {"v-abcdef", R"({"title":"Kept?","exportSettings":"x"})", "Invalid version settings"},
      {"main", R"({"name":"Kept?","exportSettings":3})", "Invalid version settings"},
      {"v-abcdef", "[]", "Invalid version changes"},
      {"v-abcdef", "null", "Invalid version changes"},
      {"v-zzzzzz", "{}", "Version not found: v-zzzzzz. list_versions lists this project's versions."},
  };
  for (const auto& c : cases) {
    auto updated = update(c.version, c.patch);
    ASSERT_FALSE(updated) << c.patch;
    EXPECT_EQ(updated.error().display(), c.refusal);
    // Compares the whole stored text, so a new update time alone would also fail.
    EXPECT_EQ(project_json(id_), before) << c.patch;
  }
}

// Main as default is stored as the absence of an id, not as the word main. A refused id leaves the
// earlier default in place.
TEST_F(VersionChanges, TheDefaultIsAStoredVersionOrMain) {
  ASSERT_TRUE(set_default_version(library(), id_, "v-123456"));
  EXPECT_EQ(stored(id_).default_version_id, "v-123456");
  EXPECT_EQ(set_default_version(library(), id_, "v-nothere").error().display(),
            "Version not found: v-nothere. list_versions lists this project's versions.");
  EXPECT_EQ(stored(id_).default_version_id, "v-123456");
  ASSERT_TRUE(set_default_version(library(), id_, "main"));
  EXPECT_EQ(stored(id_).default_version_id, std::nullopt);
}

TEST_F(VersionChanges, DeletingAVersionTakesItsFolderAndItsPlaceAsDefault) {
  // The nested folder and the file make the version's folder non-empty, so removal has to be
  // recursive.
  const fs::path files = folder_of(id_) / "versions" / "v-123456";
  fs::create_directories(files / "deep");
  test_support::write_file_text(files / "agent-history.json", "{}");
  const fs::path keep = folder_of(id_) / "versions" / "v-abcdef";
  fs::create_directories(keep);
  // Made the default first, so that deleting it must also clear default_version_id; otherwise the
  // project would point at a version that is gone.
  ASSERT_TRUE(set_default_version(library(), id_, "v-123456"));

  auto deleted = delete_version(library(), id_, "v-123456");
  ASSERT_TRUE(deleted) << deleted.error().display();
  EXPECT_EQ(stored(id_).versions.size(), 1u);
  EXPECT_EQ(stored(id_).versions[0].order, 2u) << "the others keep their orders";
  EXPECT_EQ(stored(id_).default_version_id, std::nullopt);
  EXPECT_FALSE(fs::exists(files));
  EXPECT_TRUE(fs::exists(keep));
  EXPECT_TRUE(delete_version(library(), id_, "v-abcdef")) << "a version whose folder never existed goes too";
  EXPECT_TRUE(stored(id_).versions.empty());
}

// A link stands where the version's folder would be. Removal must take the link and not walk
// through it into the folder it points to.
TEST_F(VersionChanges, DeletingAVersionOnlyRemovesTheLinkInItsPlace) {
  const fs::path outside = home().home() / "outside";
  fs::create_directories(outside);
  test_support::write_file_text(outside / "precious", "keep");
  fs::create_directories(folder_of(id_) / "versions");
  fs::create_directory_symlink(outside, folder_of(id_) / "versions" / "v-123456");
  ASSERT_TRUE(delete_version(library(), id_, "v-123456"));
  // symlink_status looks at the link itself, so one left dangling would still count as present.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder_of(id_) / "versions" / "v-123456")));
  EXPECT_EQ(test_support::read_file_text(outside / "precious"), "keep");
}

// The project id in most calls is not valid either, so the sentence returned shows the order of
// the checks: Main first, then the form of the version id, then the project. Only the well-formed
// v-abcdef gets as far as Unknown project.
TEST_F(VersionChanges, MainAndMalformedIdsAreRefusedBeforeAnyFileIsTouched) {
  const std::string before = project_json(id_);
  // This is where the first id below would lead: versions/../../victim, seen from a project's
  // folder, is victim in the library root.
  fs::create_directories(root() / "victim");
  EXPECT_EQ(delete_version(library(), "not-a-project", "main").error().display(),
            "Main is the recording's own edit and cannot be deleted. Delete the recording instead.");
  // Some of these climb out of the folder; others only break the id rule, such as v-12345, which
  // is one character short of six.
  for (const char* id : {"../../victim", "v-abc/../..", "..", "v-ABCDEF", "", "v-12345"}) {
    EXPECT_EQ(delete_version(library(), "not-a-project", id).error().display(),
              "Version not found: " + std::string(id) + ". list_versions lists this project's versions.")
        << id;
  }
  EXPECT_EQ(delete_version(library(), id_, "v-nothere").error().display(),
            "Version not found: v-nothere. list_versions lists this project's versions.");
  EXPECT_EQ(delete_version(library(), "not-a-project", "v-abcdef").error().display(), "Unknown project");
  EXPECT_TRUE(fs::exists(root() / "victim"));
  EXPECT_EQ(project_json(id_), before);
}

}  // namespace
}  // namespace vantorix::library::test
