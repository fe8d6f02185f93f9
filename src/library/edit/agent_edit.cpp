/*
 * Replaces the edit state and zoom effects of one target, either with a state handed in or with
 * one kept in the target's history. Both public functions work out the target and pass through
 * apply_agent_edit, which checks the expected revision, records the old state and saves the new
 * one under a single lock. The lock ends with that helper, so the event and the reply are made
 * without it. The event is built first, because building the entry consumes the project.
 */
#include "library/edit/agent_edit.h"

#include "library/edit/edit_history.h"
#include "library/edit/edit_saving.h"
#include "library/edit/edit_state_migration.h"
#include "library/edit/edit_target.h"
#include "library/project/project_store.h"

#include <algorithm>
#include <utility>

namespace vantorix::library {

using common::AppError;
using common::Result;
namespace json = common::json;

namespace {

// With `changed` false the project is as it was read and no file was written.
struct AgentEditOutcome {
  Project project;
  bool changed = false;
};

// A target without a stored state never matches, so even an empty object counts as a change there.
bool holds_edit(const EditParts& current, const json::Value& edit_state, const std::vector<json::Value>& zoom_effects) {
  return current.edit_state && *current.edit_state == edit_state && current.zoom_effects == zoom_effects;
}

Result<AgentEditOutcome> apply_agent_edit(const Library& library, std::string_view id, const EditTarget& target,
                                          std::uint64_t expected_revision, const json::Value& edit_state,
                                          std::vector<json::Value> zoom_effects, std::string_view summary) {
  // The shape check and the upgrade need nothing from the project, so they run before the lock is
  // taken.
  if (!edit_state.is_object()) return AppError::message(std::string(kInvalidEditState));
  json::Value upgraded = upgrade_edit_state(edit_state);
  auto folder = project_dir_for_id(library, id);
  if (!folder) return folder.error();

  // Held until the function returns: a save by another lock holder between the revision check and
  // the write would otherwise be lost.
  const LibraryLock lock = library.lock();
  auto project = read_project_file(library, id);
  if (!project) return project.error();
  if (auto ready = require_ready_to_edit(*project); !ready) return ready.error();
  auto current = current_edit_parts(*project, target);
  if (!current) return current.error();
  if (current->revision != expected_revision) {
    return AppError::message(changed_since_read(current->revision, expected_revision));
  }
  // Comes after the revision check, so a caller with a stale revision is refused even when its
  // state equals the stored one. It compares the upgraded form, which is the one that would be
  // saved.
  if (holds_edit(*current, upgraded, zoom_effects)) return AgentEditOutcome{*std::move(project), false};

  auto revision_after = next_revision(current->revision);
  if (!revision_after) return revision_after.error();
  // Must precede apply_edit_state, since it copies the state the project still holds. At revision
  // 7 the snapshot runs from 7 to 8, and undo later accepts it only while the project is at 8.
  auto snapshot = make_edit_snapshot(*project, target, *revision_after, summary);
  if (!snapshot) return snapshot.error();
  std::vector<Snapshot> history = read_edit_history(*folder, target);
  push_snapshot_first(history, *std::move(snapshot));
  // If the save below fails, the entry left behind leads to 8 while the project is still at 7, so
  // undo refuses it.
  if (auto written = write_edit_history(library, lock, *folder, target, std::move(history)); !written) {
    return written.error();
  }
  if (auto applied = apply_edit_state(*project, target, std::move(upgraded), std::move(zoom_effects)); !applied) {
    return applied.error();
  }
  if (auto saved = save_project_json(library, lock, *project); !saved) return saved.error();
  return AgentEditOutcome{*std::move(project), true};
}

}  // namespace

// Both numbers have the same type, so swapped arguments would compile and tell the agent the wrong
// revision.
std::string changed_since_read(std::uint64_t current_revision, std::uint64_t expected_revision) {
  return "The project changed since you read it (now at revision " + std::to_string(current_revision) +
         ", you expected " + std::to_string(expected_revision) + "). Read it again with get_video and retry.";
}

std::string snapshot_not_found(std::string_view snapshot_id) {
  return "Snapshot not found: " + std::string(snapshot_id);
}

Result<AgentEditReply> save_agent_edit(const Library& library, std::string_view id, std::uint64_t expected_revision,
                                       const json::Value& edit_state, std::vector<json::Value> zoom_effects,
                                       std::string_view summary, const std::optional<std::string>& version_id,
                                       const ProjectEditedSender& send_edited) {
  const EditTarget target = EditTarget::from_version_argument(version_id);
  auto outcome = apply_agent_edit(library, id, target, expected_revision, edit_state, std::move(zoom_effects), summary);
  if (!outcome) return outcome.error();
  if (outcome->changed) send_edited(project_edited(outcome->project, target, std::string(summary)));
  // An error from here on reaches the caller although the edit is already saved and its event
  // sent.
  auto entry = build_project_entry(library, std::move(outcome->project));
  if (!entry) return entry.error();
  return AgentEditReply{*std::move(entry), outcome->changed};
}

Result<AgentRestoreReply> restore_edit_snapshot(const Library& library, std::string_view id,
                                                std::string_view snapshot_id,
                                                std::optional<std::uint64_t> expected_revision,
                                                const std::optional<std::string>& version_id,
                                                const ProjectEditedSender& send_edited) {
  const EditTarget target = EditTarget::from_version_argument(version_id);
  auto folder = project_dir_for_id(library, id);
  if (!folder) return folder.error();
  // Read without the lock into a local copy, so the snapshot can still be restored if a later
  // write drops it from the file. `found` points into this vector, which must not change before
  // the call below.
  std::vector<Snapshot> history = read_edit_history(*folder, target);
  auto found = std::ranges::find_if(history, [&](const Snapshot& s) { return s.id == snapshot_id; });
  if (found == history.end()) return AppError::message(snapshot_not_found(snapshot_id));

  // Without an expected revision, the one read now stands in for it: the check under the lock
  // then still refuses a save that lands while this restore runs.
  if (!expected_revision) {
    auto project = read_project_file(library, id);
    if (!project) return project.error();
    auto current = current_edit_parts(*project, target);
    if (!current) return current.error();
    expected_revision = current->revision;
  }
  // This is the revision the state came from, not the one the restore produces: bringing back a
  // snapshot taken at 4 while the project is at 9 saves revision 10 and replies with 4.
  const std::uint64_t restored = found->revision_before;
  const std::string revision_text = std::to_string(restored);
  // A null state becomes an empty object because apply_agent_edit refuses anything that is not an
  // object.
  auto outcome = apply_agent_edit(
      library, id, target, *expected_revision, found->edit_state.is_null() ? json::Value::object() : found->edit_state,
      std::move(found->zoom_effects), "MCP: restored the state from revision " + revision_text);
  if (!outcome) return outcome.error();
  if (outcome->changed) send_edited(project_edited(outcome->project, target, "Restored revision " + revision_text));
  auto entry = build_project_entry(library, std::move(outcome->project));
  if (!entry) return entry.error();
  return AgentRestoreReply{*std::move(entry), outcome->changed, restored};
}

}  // namespace vantorix::library
