/*
 * Exercises saving from the editor, for the main edit and for single versions. Each test stores a
 * project at a known revision, saves against a base revision, and compares the reply with the
 * project file and the history read back from disk. A base that differs from the stored revision
 * is refused unless overwriting is asked for, and an overwrite first keeps the replaced state as a
 * snapshot. A refused or failed save must leave the project file byte for byte as it was.
 */
#include "library/edit/edit_saving.h"

#include "library/edit_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vantorix::library::test {
namespace {

// Compared as a whole string with the stored snapshot's summary, so a change of wording in the
// saving code has to be made here too.
constexpr std::string_view kReplaced = "Replaced from the editor by a version with unsaved changes";

class EditSaving : public EditFixture {
 protected:
  const std::string id_ = test_id(1);
};

TEST_F(EditSaving, TheBaseRevisionDecidesBetweenSavingRefusingAndOverwriting) {
  // The stored revision is 7 in each row. Without a base there is no check, and a base of 7
  // matches, so overwrite makes no difference in the first four rows. Base 8 is refused like base
  // 5: the test is for inequality, not for being older. Only the last row, a mismatch with
  // overwrite set, leaves a snapshot.
  const struct {
    std::optional<std::uint64_t> base;
    std::optional<bool> overwrite;
    const char* refusal;  // null when the save goes through
    std::size_t snapshots;
  } cases[] = {
      {std::nullopt, std::nullopt, nullptr, 0},
      {std::nullopt, true, nullptr, 0},
      {7, std::nullopt, nullptr, 0},
      {7, true, nullptr, 0},
      {5, std::nullopt, "This project changed outside the editor (now at revision 7, the editor has 5).", 0},
      {8, false, "This project changed outside the editor (now at revision 7, the editor has 8).", 0},
      {5, true, nullptr, 1},
  };
  for (const auto& c : cases) {
    put_edited_project(id_, 7);
    // The history lives in its own file, which storing the project again does not reset. Removing
    // it keeps one row's snapshots out of the next row's count.
    fs::remove(folder_of(id_) / "agent-history.json");
    const std::string before = project_json(id_);
    auto saved = save_project_edits(library(), id_, track_state(1), {parsed("[1]")}, c.base, c.overwrite);
    const std::string row = "base " + (c.base ? std::to_string(*c.base) : "null");
    if (c.refusal != nullptr) {
      ASSERT_FALSE(saved) << row;
      EXPECT_EQ(saved.error().display(), c.refusal);
      EXPECT_EQ(project_json(id_), before) << row << ": a refused save changes nothing";
    } else {
      ASSERT_TRUE(saved) << row << ": " << saved.error().display();
      // The new revision follows the stored one, not the base: the overwrite with base 5 also ends
      // at 7 + 1 = 8.
      EXPECT_EQ(saved->project.edit_revision, 8u) << row;
      EXPECT_EQ(stored(id_), saved->project) << row << ": the reply is what was saved";
      EXPECT_EQ(stored(id_).edit_state, track_state(1)) << row;
    }
    EXPECT_EQ(history(id_).size(), c.snapshots) << row;
  }
}

TEST_F(EditSaving, AnOverwriteKeepsTheReplacedStateAsASnapshot) {
  put_edited_project(id_, 7);
  auto saved = save_project_edits(library(), id_, track_state(1), {}, 5, true);
  ASSERT_TRUE(saved) << saved.error().display();

  const std::vector<Snapshot> kept = history(id_);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].revision_before, 7u);
  // The snapshot records only the revision it was taken from; an overwrite by the editor leaves
  // the revision after it empty.
  EXPECT_EQ(kept[0].revision_after, std::nullopt);
  EXPECT_EQ(kept[0].summary, kReplaced);
  // Both the state and the zoom effect "z0" are those from before the save, which itself brought
  // track_state(1) and no zoom effects.
  EXPECT_EQ(kept[0].edit_state, track_state(0));
  EXPECT_EQ(kept[0].zoom_effects, std::vector{parsed(R"({"id":"z0"})")});
  EXPECT_EQ(kept[0].id.size(), 36u);
  EXPECT_EQ(stored(id_).edit_revision, 8u);
  EXPECT_TRUE(stored(id_).zoom_effects.empty());
}

TEST_F(EditSaving, AnOverwriteWhoseHistoryCannotBeWrittenSavesNothing) {
  put_edited_project(id_, 7);
  // With a folder at that path the history write fails on disk. The project file can stay
  // unchanged only if the history is written before the project, and that order keeps a replaced
  // state from being lost.
  fs::create_directories(folder_of(id_) / "agent-history.json");  // a folder where the file belongs
  const std::string before = project_json(id_);
  auto saved = save_project_edits(library(), id_, track_state(1), {}, 5, true);
  ASSERT_FALSE(saved);
  EXPECT_TRUE(saved.error().display().starts_with("File error: ")) << saved.error().display();
  EXPECT_EQ(project_json(id_), before);
}

TEST_F(EditSaving, OnlyObjectsAreSavedAndOlderFormsAreStoredCurrent) {
  put_edited_project(id_, 3);
  const std::string before = project_json(id_);
  for (const char* state : {"[]", R"("state")", "null", "4"}) {
    auto saved = save_project_edits(library(), id_, parsed(state), {}, std::nullopt, std::nullopt);
    ASSERT_FALSE(saved) << state;
    EXPECT_EQ(saved.error().display(), "Invalid edit state");
    EXPECT_EQ(project_json(id_), before);
  }
  // The state is refused before the id is even looked at.
  EXPECT_EQ(save_project_edits(library(), "nope", parsed("[]"), {}, {}, {}).error().display(), "Invalid edit state");

  // Base 3 still matches because the refused saves above did not raise the revision. The version 2
  // state is converted on the way in, so its text overlays no longer stand as a member of their
  // own.
  auto saved = save_project_edits(library(), id_, parsed(R"({"version":2,"textOverlays":[{"id":"t"}]})"), {}, 3, {});
  ASSERT_TRUE(saved) << saved.error().display();
  ASSERT_TRUE(stored(id_).edit_state);
  EXPECT_TRUE(stored(id_).edit_state->find("tracks")->is_array());
  EXPECT_EQ(stored(id_).edit_state->find("textOverlays"), nullptr);
}

TEST_F(EditSaving, AVersionSaveMovesOnlyThatVersion) {
  // The three revisions differ (4 for the main edit, 2 and 9 for the versions), so a check or an
  // increment applied to the wrong one would show.
  put_edited_project(id_, 4, {stored_version("v-abcdef", 2), stored_version("v-123456", 9)});
  auto saved = save_version_edits(library(), id_, "v-123456", track_state(5), {}, 9, std::nullopt);
  ASSERT_TRUE(saved) << saved.error().display();
  const Project project = stored(id_);
  EXPECT_EQ(project.edit_revision, 4u);
  EXPECT_EQ(project.edit_state, track_state(0));
  EXPECT_EQ(project.versions[0].edit_revision, 2u);
  EXPECT_EQ(project.versions[1].edit_revision, 10u);
  EXPECT_EQ(project.versions[1].edit_state, track_state(5));
  // The fixture gives each version the time 11; the saved version gets a later one and its
  // neighbour keeps 11.
  EXPECT_GT(project.versions[1].updated_at, 11u);
  EXPECT_EQ(project.versions[0].updated_at, 11u);

  // Base 1 is held against this version's revision 2, as the sentence shows, and not against the
  // project's 4.
  auto conflict = save_version_edits(library(), id_, "v-abcdef", track_state(5), {}, 1, false);
  ASSERT_FALSE(conflict);
  EXPECT_EQ(conflict.error().display(),
            "This project changed outside the editor (now at revision 2, the editor has 1).");

  auto overwrite = save_version_edits(library(), id_, "v-abcdef", track_state(6), {}, 1, true);
  ASSERT_TRUE(overwrite) << overwrite.error().display();
  EXPECT_TRUE(history(id_).empty()) << "the version's history is its own";
  ASSERT_EQ(history(id_, EditTarget::version("v-abcdef")).size(), 1u);
  EXPECT_TRUE(fs::is_regular_file(folder_of(id_) / "versions" / "v-abcdef" / "agent-history.json"));
}

TEST_F(EditSaving, TheVersionIdMainIsTheMainEditAndAnyOtherIdMustExist) {
  put_edited_project(id_, 4, {stored_version("v-abcdef")});
  auto main = save_version_edits(library(), id_, "main", track_state(5), {}, 4, std::nullopt);
  ASSERT_TRUE(main) << main.error().display();
  EXPECT_EQ(stored(id_).edit_revision, 5u);

  const std::string before = project_json(id_);
  // The match is exact, so "Main" is not the main edit. "v-zzzzzz" is refused merely because the
  // project has no such version, and it gets the same sentence as the malformed ids.
  for (const char* id : {"", "v-zzzzzz", "Main", "../v-abcdef"}) {
    auto missing = save_version_edits(library(), id_, id, track_state(5), {}, std::nullopt, std::nullopt);
    ASSERT_FALSE(missing) << id;
    EXPECT_EQ(missing.error().display(),
              "Version not found: " + std::string(id) + ". list_versions lists this project's versions.");
  }
  EXPECT_EQ(project_json(id_), before);
}

TEST_F(EditSaving, AMissingProjectIsReportedAsTheStoreReportsIt) {
  // An id that is not of the library's form and a well-formed id without a project get different
  // sentences.
  EXPECT_EQ(save_project_edits(library(), "x", track_state(1), {}, {}, {}).error().display(), "Unknown project");
  EXPECT_EQ(save_project_edits(library(), test_id(9), track_state(1), {}, {}, {}).error().display(),
            "This project no longer exists");
}

}  // namespace
}  // namespace vantorix::library::test
