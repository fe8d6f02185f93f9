/*
 * Checks agents' edits, undo, restore and the history listing, and the revision numbers that tie
 * them together. An edit that changes something stores a snapshot of the state before it, raises
 * the revision by one and sends an event. Undo takes the newest snapshot, and only while that
 * snapshot's revision_after is still the current revision; restore picks a snapshot by id and also
 * works after later saves. The tests call these through the fixture's helpers, which collect the
 * events, and then compare the project, the history and the events.
 */
#include "library/edit/agent_edit.h"

#include "library/edit/agent_history.h"
#include "library/edit/agent_undo.h"

#include "library/edit_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantorix::library::test {
namespace {

template <class T>
using Result = common::Result<T>;

// Agents' edits, undo, restore and the history listing, on one project, with the events they send.
class AgentEdits : public EditFixture {
 protected:
  // The project starts at revision 4 and its one version at revision 0, which is why first edits
  // below pass 4 or 0 as the expected revision. id_ is initialised before this body runs, so it
  // can be used here.
  AgentEdits() { put_edited_project(id_, 4, {stored_version("v-abcdef", 0)}); }

  // n selects the track state, so different numbers give different states. The zoom effects are
  // sent empty, so a first edit also removes the one the project starts with.
  Result<AgentEditReply> edit(std::uint64_t expected, int n, std::string_view summary = "edit",
                              const std::optional<std::string>& version = std::nullopt) {
    return save_agent_edit(library(), id_, expected, track_state(n), {}, summary, version, sender());
  }
  Result<AgentUndoReply> undo(const std::optional<std::string>& version = std::nullopt) {
    return undo_last_agent_edit(library(), id_, version, sender());
  }
  // Without an expected revision the check against the current one is skipped.
  Result<AgentRestoreReply> restore(const std::string& snapshot, std::optional<std::uint64_t> expected,
                                    const std::optional<std::string>& version = std::nullopt) {
    return restore_edit_snapshot(library(), id_, snapshot, expected, version, sender());
  }
  // A failed read is reported as a test failure and then yields an empty reply, so the test can go
  // on without touching a missing value.
  AgentHistoryReply listing(const std::optional<std::string>& version = std::nullopt) {
    auto reply = read_agent_history(library(), id_, version);
    EXPECT_TRUE(reply) << (reply ? "" : reply.error().display());
    return reply ? *reply : AgentHistoryReply{};
  }
  // The callback holds a pointer to the fixture and appends in the order of sending, so it must
  // not be called after the fixture is gone.
  ProjectEditedSender sender() {
    return [this](const ProjectEdited& event) { events_.push_back(event); };
  }

  const std::string id_ = test_id(2);
  std::vector<ProjectEdited> events_;
};

TEST_F(AgentEdits, AnEditIsRecordedFirstAndAnnounced) {
  auto reply = edit(4, 1, "Added a title");
  ASSERT_TRUE(reply) << reply.error().display();
  EXPECT_TRUE(reply->changed);
  EXPECT_EQ(reply->project.project.edit_revision, 5u);
  EXPECT_EQ(stored(id_).edit_state, track_state(1));

  const std::vector<Snapshot> kept = history(id_);
  ASSERT_EQ(kept.size(), 1u);
  // The snapshot describes the step from 4 to 5 and holds the state from before it, track state 0,
  // which is what an undo needs.
  EXPECT_EQ(kept[0].revision_before, 4u);
  EXPECT_EQ(kept[0].revision_after, 5u);
  EXPECT_EQ(kept[0].edit_state, track_state(0));
  EXPECT_EQ(kept[0].summary, "Added a title");
  ASSERT_EQ(events_.size(), 1u);
  // An edit of the main project has no versionId key at all, rather than a null one.
  EXPECT_EQ(json::to_compact(events_[0]),
            R"({"projectId":")" + id_ + R"(","editRevision":5,"summary":"Added a title"})");
  // Position 0 means the text begins this way, so the check also fixes the order of the keys.
  EXPECT_EQ(json::to_compact(*reply).find(R"({"project":{"schema")"), 0u);
}

TEST_F(AgentEdits, SavingTheStateJustReadChangesNothing) {
  const std::string before = project_json(id_);
  // Both the track state and the zoom effects equal the stored ones. Sending only the same state
  // would not do, as the first save further down shows.
  auto reply = save_agent_edit(library(), id_, 4, track_state(0), {parsed(R"({"id":"z0"})")}, "same", {}, sender());
  ASSERT_TRUE(reply) << reply.error().display();
  EXPECT_FALSE(reply->changed);
  EXPECT_EQ(project_json(id_), before);
  EXPECT_TRUE(history(id_).empty());
  EXPECT_TRUE(events_.empty());
  // Other zoom effects, or a fractional number where an integer was, are a change.
  EXPECT_TRUE(save_agent_edit(library(), id_, 4, track_state(0), {}, "zoom", {}, sender())->changed);
  EXPECT_TRUE(save_agent_edit(library(), id_, 5, parsed(R"({"version":3,"tracks":[],"n":0.0})"), {}, "n", {}, sender())
                  ->changed);
}

TEST_F(AgentEdits, TheExpectedRevisionMustBeExactlyTheCurrentOne) {
  const std::string before = project_json(id_);
  // One below and one above the current revision: a number from the future is refused just like an
  // outdated one.
  for (const std::uint64_t expected : {3u, 5u}) {
    auto reply = edit(expected, 1);
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().display(), "The project changed since you read it (now at revision 4, you expected " +
                                           std::to_string(expected) + "). Read it again with get_video and retry.");
  }
  EXPECT_EQ(project_json(id_), before);
  EXPECT_TRUE(history(id_).empty());
  EXPECT_TRUE(events_.empty());
}

TEST_F(AgentEdits, OnlyAReadyProjectTakesAgentEdits) {
  Project importing = stored(id_);
  importing.status = kStatusImporting;
  put_project(importing);
  EXPECT_EQ(edit(4, 1).error().display(), "This project is not ready to edit yet");
  // The project is still importing, yet the answer concerns the state, so the form of the state is
  // checked before the status.
  EXPECT_EQ(save_agent_edit(library(), id_, 4, parsed("[]"), {}, "x", {}, sender()).error().display(),
            "Invalid edit state");
}

TEST_F(AgentEdits, SummariesAreKeptToFiveHundredCharactersButAnnouncedWhole) {
  std::string summary;
  // This letter takes two bytes in UTF-8, so the text has 600 characters in 1200 bytes. The 500
  // characters kept are its first 1000 bytes, which tells a limit in characters from one in bytes.
  for (int i = 0; i < 600; ++i) summary += "é";
  ASSERT_TRUE(edit(4, 1, summary));
  EXPECT_EQ(history(id_)[0].summary, summary.substr(0, 1000));
  EXPECT_EQ(events_.at(0).summary, summary);
}

TEST_F(AgentEdits, TheHistoryKeepsTheNewestFiftySnapshots) {
  // Each edit raises the revision by one, so edit i must expect 4 + i. The 51 edits are one more
  // than the history holds.
  for (int i = 0; i < 51; ++i) ASSERT_TRUE(edit(4 + i, i + 1, "edit " + std::to_string(i)));
  const std::vector<Snapshot> kept = history(id_);
  ASSERT_EQ(kept.size(), 50u);
  // The newest snapshot stands first, so the oldest is dropped from the back.
  EXPECT_EQ(kept.front().summary, "edit 50");
  EXPECT_EQ(kept.back().summary, "edit 1") << "the first edit's snapshot went";
  EXPECT_EQ(listing().snapshots.size(), 50u);
}

TEST_F(AgentEdits, TwoUndosWalkBackThroughTwoEdits) {
  ASSERT_TRUE(edit(4, 5, "first"));   // 4 -> 5
  ASSERT_TRUE(edit(5, 6, "second"));  // 5 -> 6

  auto first = undo();
  ASSERT_TRUE(first) << first.error().display();
  EXPECT_EQ(first->undone, "second");
  // Undo moves the revision forward, from 6 to 7, even though the state goes back. A reader still
  // holding revision 5 or 6 is thus noticed as outdated.
  EXPECT_EQ(stored(id_).edit_revision, 7u);
  EXPECT_EQ(stored(id_).edit_state, track_state(5));
  ASSERT_EQ(history(id_).size(), 1u);
  // The first edit's snapshot originally ended at revision 5. Left at that, it would no longer
  // match the project at revision 7, and the second undo would be refused as if someone had saved
  // in between.
  EXPECT_EQ(history(id_)[0].revision_after, 7u) << "the chain is mended for the next undo";
  EXPECT_TRUE(listing().can_undo);

  auto second = undo();
  ASSERT_TRUE(second) << second.error().display();
  EXPECT_EQ(second->undone, "first");
  EXPECT_EQ(stored(id_).edit_revision, 8u);
  EXPECT_EQ(stored(id_).edit_state, track_state(0));
  // The edits sent no zoom effects, so this one can only have come back from the snapshot.
  EXPECT_EQ(stored(id_).zoom_effects, std::vector{parsed(R"({"id":"z0"})")});
  EXPECT_EQ(undo().error().display(), "There is no MCP edit to undo on this project");
  EXPECT_EQ(undo("v-abcdef").error().display(), "There is no MCP edit to undo on this version");

  // Two edits and two undos; the two refused undos sent nothing.
  ASSERT_EQ(events_.size(), 4u);
  EXPECT_EQ(events_[2].summary, "Undid: second");
  EXPECT_EQ(events_[3].edit_revision, 8u);
}

TEST_F(AgentEdits, AnEditorSaveAfterAnAgentEditBlocksUndoButNotRestore) {
  ASSERT_TRUE(edit(4, 1));  // 4 -> 5
  // Writing the project directly leaves the history alone: the snapshot still ends at revision 5
  // while the project stands at 6, and that mismatch is what blocks the undo.
  Project saved = stored(id_);
  saved.edit_revision = 6;  // what an editor save leaves
  saved.edit_state = track_state(2);
  put_project(saved);

  const AgentHistoryReply before = listing();
  EXPECT_EQ(before.current_revision, 6u);
  EXPECT_FALSE(before.can_undo);
  EXPECT_EQ(json::to_compact(before.snapshots[0]).find(R"({"snapshotId":")"), 0u);
  EXPECT_EQ(undo().error().display(),
            "The project was saved after the last MCP edit (now at revision 6). Undo would discard those changes; use "
            "list_edit_history and restore_edit_snapshot to choose a state explicitly.");

  auto restored = restore(before.snapshots[0].snapshot_id, std::nullopt);
  ASSERT_TRUE(restored) << restored.error().display();
  EXPECT_TRUE(restored->changed);
  EXPECT_EQ(restored->restored_revision, 4u);
  EXPECT_EQ(stored(id_).edit_state, track_state(0));
  EXPECT_EQ(stored(id_).edit_revision, 7u);
  // The restore has put a snapshot of its own in front, holding the state it replaced.
  EXPECT_EQ(history(id_)[0].summary, "MCP: restored the state from revision 4");
  EXPECT_EQ(events_.back().summary, "Restored revision 4");
  // The restore is an edit of its own: undoing it brings back the editor's state.
  ASSERT_TRUE(undo());
  EXPECT_EQ(stored(id_).edit_state, track_state(2));
}

TEST_F(AgentEdits, RestoreChecksTheRevisionAndFindsSnapshotsById) {
  ASSERT_TRUE(edit(4, 1));
  const std::string snapshot = history(id_)[0].id;
  EXPECT_EQ(restore(snapshot, 4).error().display(),
            "The project changed since you read it (now at revision 5, you expected 4). Read it again with get_video "
            "and retry.");
  EXPECT_EQ(restore("d2f1c0de-0000-4000-8000-000000000000", 5).error().display(),
            "Snapshot not found: d2f1c0de-0000-4000-8000-000000000000");
  ASSERT_TRUE(restore(snapshot, 5));
  const std::size_t sent = events_.size();
  // The state already matches, so although no revision is given, no new edit is made and no event
  // is sent.
  auto again = restore(snapshot, std::nullopt);
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->changed) << "the snapshot's state is already the current one";
  EXPECT_EQ(events_.size(), sent);
}

TEST_F(AgentEdits, AFirstEditRestoresAsAnEmptyStateButUndoesToNoState) {
  Project bare = stored(id_);
  bare.edit_state.reset();
  put_project(bare);
  ASSERT_TRUE(edit(4, 1));
  const std::string snapshot = history(id_)[0].id;
  // A project without an edit state is recorded as null, which keeps it distinct from an empty
  // state.
  EXPECT_TRUE(history(id_)[0].edit_state.is_null());

  ASSERT_TRUE(restore(snapshot, 5));
  ASSERT_TRUE(stored(id_).edit_state);
  EXPECT_EQ(stored(id_).edit_state->find("version")->to_u64(), 3u) << "an empty state in the current form";
  // The first undo takes back the restore and the second the edit. The null in the last snapshot
  // then removes the state altogether instead of writing an empty one.
  ASSERT_TRUE(undo());
  ASSERT_TRUE(undo());
  EXPECT_EQ(stored(id_).edit_state, std::nullopt);
}

TEST_F(AgentEdits, VersionsKeepTheirOwnHistoryAndEvents) {
  auto reply = edit(0, 3, "clip", "v-abcdef");
  ASSERT_TRUE(reply) << reply.error().display();
  // The version's edit leaves the main revision at 4 and the main history empty; only the
  // version's own revision goes from 0 to 1.
  EXPECT_EQ(stored(id_).edit_revision, 4u);
  EXPECT_EQ(stored(id_).versions[0].edit_revision, 1u);
  EXPECT_TRUE(history(id_).empty());
  EXPECT_EQ(listing("v-abcdef").current_revision, 1u);
  EXPECT_TRUE(listing("v-abcdef").can_undo);
  EXPECT_EQ(events_.at(0).version_id, "v-abcdef");
  EXPECT_EQ(json::to_compact(events_[0]),
            R"({"projectId":")" + id_ + R"(","editRevision":1,"summary":"clip","versionId":"v-abcdef"})");

  for (const std::string main : {"", "main"}) {
    // The revision is read anew in each round, because the first round moves Main from 4 to 5.
    ASSERT_TRUE(edit(listing(main).current_revision, 9, "m", main));
    EXPECT_EQ(events_.back().version_id, std::nullopt) << "'" << main << "' names Main";
  }
  EXPECT_EQ(edit(0, 1, "x", "v-nothere").error().display(),
            "Version not found: v-nothere. list_versions lists this project's versions.");
  EXPECT_EQ(read_agent_history(library(), id_, "v-nothere").error().display(),
            "Version not found: v-nothere. list_versions lists this project's versions.");
}

TEST_F(AgentEdits, ADamagedHistoryReadsAsEmptyAndIsReplaced) {
  // Three kinds of damage: a list of the wrong type, an entry that lacks its revisions, and text
  // that is no JSON at all.
  for (const char* damaged :
       {R"({"snapshots": 5})", R"({"snapshots":[{"id":"x","summary":"s","createdAt":1}]})", "not json"}) {
    test_support::write_file_text(folder_of(id_) / "agent-history.json", damaged);
    EXPECT_FALSE(listing().can_undo) << damaged;
    EXPECT_EQ(undo().error().display(), "There is no MCP edit to undo on this project") << damaged;
  }
  ASSERT_TRUE(edit(4, 1));
  // A count of one shows that the new snapshot started a fresh list and that nothing of the
  // damaged text was carried over.
  EXPECT_EQ(history(id_).size(), 1u);
}

}  // namespace
}  // namespace vantorix::library::test
