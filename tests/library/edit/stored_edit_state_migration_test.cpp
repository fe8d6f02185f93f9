/*
 * Runs the conversion of stored edit states over a library that mixes current, outdated, odd and
 * unreadable projects. The files are captured before the single call to
 * migrate_stored_edit_states, which reports nothing back, so the outcome is judged from disk
 * alone. Projects with nothing to convert must not be touched, and converted ones keep their
 * revisions and times.
 */
#include "library/edit/stored_edit_state_migration.h"

#include "library/edit/edit_state_migration.h"

#include "library/edit_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::library::test {
namespace {

using StoredEditStateMigration = EditFixture;

TEST_F(StoredEditStateMigration, OnlyProjectsWithOlderStatesAreRewrittenAndTheirTimesStay) {
  const std::string current_id = test_id(1);
  const std::string stale_version_id = test_id(2);
  const std::string stale_main_id = test_id(3);

  put_edited_project(current_id, 2, {stored_version("v-abcdef")});
  const std::string current_before = project_json(current_id);
  // Equal text alone would not reveal a rewrite with the same content; the file time does.
  const fs::file_time_type current_time = fs::last_write_time(folder_of(current_id) / "project.json");

  ProjectVersion old_version = stored_version("v-123456", 6);
  // Only the second version is outdated here, while the main edit and the first version are
  // current. One old state anywhere in a project is enough to have it rewritten.
  old_version.edit_state = parsed(R"({"version":2,"objects":[{"id":"o","kind":"arrow"}]})");
  Project stale_version = put_edited_project(stale_version_id, 3, {stored_version("v-abcdef"), old_version});

  Project stale_main = minimal_project(stale_main_id);
  stale_main.edit_state = parsed(R"({"textOverlays":[{"id":"t"}]})");
  // A conversion is not an edit: this revision and the time below must come out as they went in.
  stale_main.edit_revision = 9;
  stale_main.updated_at = 1234;
  put_project(stale_main);

  // Neither objects nor absent states are the converter's concern.
  Project odd = minimal_project(test_id(4));
  odd.edit_state = parsed("[1]");
  put_project(odd);
  const std::string odd_before = project_json(odd.id);
  // This file cannot be parsed, yet the conversions checked below must still take place.
  put_project_json(test_id(5), "{broken");

  migrate_stored_edit_states(library());

  EXPECT_EQ(project_json(current_id), current_before);
  EXPECT_EQ(fs::last_write_time(folder_of(current_id) / "project.json"), current_time) << "not rewritten";
  EXPECT_EQ(project_json(odd.id), odd_before);

  const Project version_after = stored(stale_version_id);
  EXPECT_EQ(version_after.updated_at, stale_version.updated_at);
  EXPECT_EQ(version_after.versions[1].updated_at, 11u);
  EXPECT_EQ(version_after.versions[1].edit_revision, 6u);
  EXPECT_EQ(version_after.versions[1].edit_state, upgrade_edit_state(old_version.edit_state.value()));
  EXPECT_EQ(version_after.versions[0].edit_state, track_state(100));
  // The rewritten file is in the store's usual pretty form, not the compact one.
  EXPECT_EQ(project_json(stale_version_id), serialize_project_pretty(version_after));

  const Project main_after = stored(stale_main_id);
  EXPECT_EQ(main_after.updated_at, 1234u);
  EXPECT_EQ(main_after.edit_revision, 9u);
  ASSERT_TRUE(main_after.edit_state);
  EXPECT_TRUE(is_current_edit_state(*main_after.edit_state));
  EXPECT_FALSE(fs::exists(folder_of(stale_main_id) / "agent-history.json")) << "no snapshot for a conversion";
}

}  // namespace
}  // namespace vantorix::library::test
